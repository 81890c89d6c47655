#!/bin/sh
# Plays a short session in the game's window with real X input events, for the replay test:
# level 9's intro, a pointer press on Start, the throttle and steering keys held, then Esc to
# pause. Each step waits for the trace to show that the game is ready for it, since software
# rendering runs the game slower than real time. Run inside an X server (xvfb-run).
#   window_session.sh BINARY DATA_DIR RECORD TRACE
set -u
binary=$1 data=$2 record=$3 trace=$4

wait_for() {  # PATTERN: until a trace line matches, at most a minute
    i=0
    until grep -q "$1" "$trace" 2>/dev/null; do
        i=$((i + 1))
        [ $i -gt 600 ] && { echo "window_session: timed out waiting for $1" >&2; return 1; }
        sleep 0.1
    done
}

SDL_AUDIODRIVER=dummy "$binary" --scene GamePlayed --level 8 --no-ads --data-dir "$data" \
    --record "$record" --trace "$trace" --until 40 &
game=$!
status=0
if wait_for '"obj":"Canvas/StartBtn","ref":"GamePlayVorn.StartBtn","on":true'; then
    window=$(xdotool search --sync --pid $game 2>/dev/null | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool mousemove --window "$window" 640 505 click 1
    wait_for '"obj":"Canvas/DriveControls","ref":"GamePlayVorn.DriveControls","on":true' || true
    xdotool keydown Up
    sleep 2
    xdotool keydown Left
    sleep 1
    xdotool keyup Left keyup Up
    sleep 1
    xdotool key Escape
else
    status=1
fi
wait $game || status=$?
exit $status

#!/usr/bin/env bash
# Cold start: wall time from process start to the splash's first presented frame, with
# software OpenGL under one Xvfb server. Each run is `wildcargo --until 0 --screenshot`: the
# process draws and presents the splash's first frame, writes it and exits, so the figure also
# holds the PNG write and the exit, an upper bound on time to first frame.
#
# With -l the run opens the level's gameplay scene instead, so the figure is the first gameplay
# frame (every material texture of the level loaded or made); with -H it runs headless to the
# same point (no frame drawn, no screenshot); with -w the data directory is kept from run to run
# (the first run starts from nothing, the others find what it left there).
#
# usage: bench/cold_start.sh [-b BUILD_DIR] [-n RUNS] [-l LEVEL] [-H] [-w]
#   -b  build directory holding the wildcargo binary (default: build)
#   -n  number of runs (default: 5)
#   -l  start in GamePlayed at this level index (default: the splash)
#   -H  headless
#   -w  keep the data directory between runs

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
runs=5
scene=()
headless=0
keep=0

while getopts "b:n:l:Hwh" opt; do
    case $opt in
        b) build=$OPTARG ;;
        n) runs=$OPTARG ;;
        l) scene=(--scene GamePlayed --level "$OPTARG") ;;
        H) headless=1 ;;
        w) keep=1 ;;
        *) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done

case $build in
    /*) binary=$build/wildcargo ;;
    *) binary=$root/$build/wildcargo ;;
esac
if [[ ! -x $binary ]]; then
    echo "cold_start.sh: no wildcargo binary at $binary (build it, or pass -b BUILD_DIR)" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null; then
    echo "cold_start.sh: needs Xvfb (apt-get install xvfb)" >&2
    exit 2
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "cold_start.sh: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(cat "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1

printf '%-4s %10s\n' run seconds
total=0
for i in $(seq "$runs"); do
    rm -rf "$work/shot.png"
    ((keep)) || rm -rf "$work/data"
    start=$(date +%s%N)
    if ((headless)); then
        "$binary" --headless "${scene[@]}" --data-dir "$work/data" --until 0 >"$work/out" 2>&1
    else
        "$binary" "${scene[@]}" --data-dir "$work/data" --until 0 --screenshot "$work/shot.png" \
            >"$work/out" 2>&1
    fi
    end=$(date +%s%N)
    if ((headless)); then
        :
    elif [[ ! -s $work/shot.png ]] || grep -q "running headless" "$work/out"; then
        echo "cold_start.sh: run $i drew no window frame:" >&2
        cat "$work/out" >&2
        exit 1
    fi
    seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
    printf '%-4s %10s\n' "$i" "$seconds"
    total=$((total + end - start))
done
awk -v ns=$total -v n="$runs" 'BEGIN { printf "mean %10.3f\n", ns / n / 1e9 }'

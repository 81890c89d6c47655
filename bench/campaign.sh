#!/usr/bin/env bash
# How much faster than real time the ten levels play headless: each level autoplayed in its own
# process, one after another so that the runs do not compete for the machine. Game seconds come
# from the autoplay's own last line (its time stamp), so the run writes no trace.
#
# usage: bench/campaign.sh [-b BUILD_DIR] [-w WEB_DIR] [-l "LEVELS"]
#   -b  build directory holding the wildcargo binary (default: build)
#   -w  play the web build's game under node instead (wildcargo_node.js in WEB_DIR, build-web)
#   -l  level indexes to play, 0-based (default: "0 1 2 3 4 5 6 7 8 9")

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
levels="0 1 2 3 4 5 6 7 8 9"
web=""

while getopts "b:w:l:h" opt; do
    case $opt in
        b) build=$OPTARG ;;
        w) web=$(cd "$OPTARG" && pwd) ;;
        l) levels=$OPTARG ;;
        *) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done

case $build in
    /*) binary=$build/wildcargo ;;
    *) binary=$root/$build/wildcargo ;;
esac
command=("$binary")
if [[ -n $web ]]; then
    # The node build finds its content in share/wildcargo of the folder it runs in.
    binary=$web/wildcargo_node.js
    command=(node --no-experimental-fetch "$binary")
    # node's binary is node itself: the content is named, as build-web/share/wildcargo links it.
    WILDCARGO_CONTENT=$(dirname "$(realpath "$web/share/wildcargo/scenes")")
    export WILDCARGO_CONTENT
    cd "$web"
elif [[ ! -x $binary ]]; then
    echo "campaign.sh: no wildcargo binary at $binary (build it, or pass -b BUILD_DIR)" >&2
    exit 2
fi
if [[ ! -f $binary ]]; then
    echo "campaign.sh: no $binary (scripts/web builds it)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall, user and system seconds of each run; a busy machine stretches the wall time much more
# than the processor time, so both are shown.
TIMEFORMAT='%3R %3U %3S'

echo "binary: $binary"
printf '%-6s %10s %10s %10s %9s  %s\n' level game_s wall_s cpu_s ratio outcome
total_game=0
total_wall=0
total_cpu=0
failed=0
for level in $levels; do
    data=$(mktemp -d "$work/data.XXXXXX")
    out=$work/level$level.out
    status=0
    {
        time "${command[@]}" --headless --scene GamePlayed --level "$level" --autoplay \
            --data-dir "$data" >"$out" 2>"$work/level$level.err"
    } 2>"$work/time" || status=$?
    read -r wall user sys <"$work/time"
    # The autoplay stamps each line with the game time: "  249.92 s  completed".
    last=$(tail -n 1 "$out")
    game=$(awk '{ print $1 }' <<<"$last")
    outcome=$(sed 's/^ *[0-9.]* s  //' <<<"$last")
    if [[ $status -ne 0 || ! $game =~ ^[0-9.]+$ ]]; then
        failed=1
        outcome="exit $status: ${outcome:-no autoplay output} (see stderr below)"
        sed 's/^/    /' "$work/level$level.err" | tail -n 5 >&2
        game=${game//[^0-9.]/}
        game=${game:-0}
    fi
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    ratio=$(awk -v g="$game" -v w="$wall" 'BEGIN { printf "%.1f", (w > 0 ? g / w : 0) }')
    printf '%-6s %10.2f %10.3f %10.3f %9s  %s\n' "$level" "$game" "$wall" "$cpu" "$ratio" \
        "$outcome"
    total_game=$(awk -v a="$total_game" -v b="$game" 'BEGIN { print a + b }')
    total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { print a + b }')
    total_cpu=$(awk -v a="$total_cpu" -v b="$cpu" 'BEGIN { print a + b }')
done
total_ratio=$(awk -v g="$total_game" -v w="$total_wall" 'BEGIN { printf "%.1f", (w > 0 ? g / w : 0) }')
printf '%-6s %10.2f %10.3f %10.3f %9s\n' total "$total_game" "$total_wall" "$total_cpu" \
    "$total_ratio"
exit $failed

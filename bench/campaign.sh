#!/usr/bin/env bash
# How much faster than real time the ten levels play headless: each level autoplayed in its own
# process, one after another so that the runs do not compete for the machine. Game seconds come
# from the autoplay's own last line (its time stamp), so the run writes no trace.
#
# usage: bench/campaign.sh [-b BUILD_DIR] [-l "LEVELS"]
#   -b  build directory holding the wildcargo binary (default: build)
#   -l  level indexes to play, 0-based (default: "0 1 2 3 4 5 6 7 8 9")

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
levels="0 1 2 3 4 5 6 7 8 9"

while getopts "b:l:h" opt; do
    case $opt in
        b) build=$OPTARG ;;
        l) levels=$OPTARG ;;
        *) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done

case $build in
    /*) binary=$build/wildcargo ;;
    *) binary=$root/$build/wildcargo ;;
esac
if [[ ! -x $binary ]]; then
    echo "campaign.sh: no wildcargo binary at $binary (build it, or pass -b BUILD_DIR)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

echo "binary: $binary"
printf '%-6s %10s %10s %9s  %s\n' level game_s wall_s ratio outcome
total_game=0
total_wall=0
failed=0
for level in $levels; do
    data=$(mktemp -d "$work/data.XXXXXX")
    out=$work/level$level.out
    began=$(now)
    status=0
    "$binary" --headless --scene GamePlayed --level "$level" --autoplay --data-dir "$data" \
        >"$out" 2>"$work/level$level.err" || status=$?
    ended=$(now)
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
    wall=$(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.3f", b - a }')
    ratio=$(awk -v g="$game" -v w="$wall" 'BEGIN { printf "%.1f", (w > 0 ? g / w : 0) }')
    printf '%-6s %10.2f %10.3f %9s  %s\n' "$level" "$game" "$wall" "$ratio" "$outcome"
    total_game=$(awk -v a="$total_game" -v b="$game" 'BEGIN { print a + b }')
    total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { print a + b }')
done
total_ratio=$(awk -v g="$total_game" -v w="$total_wall" 'BEGIN { printf "%.1f", (w > 0 ? g / w : 0) }')
printf '%-6s %10.2f %10.3f %9s\n' total "$total_game" "$total_wall" "$total_ratio"
exit $failed

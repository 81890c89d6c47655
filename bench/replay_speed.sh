#!/bin/sh
# Replay against autoplay: records each level's autoplayed run headless, then replays the
# record, and prints both wall times and their ratio (replay / autoplay; 1.0 is as fast).
#   bench/replay_speed.sh [-b BUILD_DIR] [-l "LEVELS"]
set -eu
build=build levels="0 1 2 3 4 5 6 7 8 9"
while getopts b:l: opt; do
    case $opt in
        b) build=$OPTARG ;;
        l) levels=$OPTARG ;;
        *) exit 2 ;;
    esac
done
game=$build/wildcargo
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
wall() {  # COMMAND...: runs it, prints its wall seconds
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
printf '%-6s %10s %10s %7s\n' level autoplay replay ratio
total_a=0 total_r=0
for level in $levels; do
    a=$(wall "$game" --headless --scene GamePlayed --level "$level" --autoplay \
        --data-dir "$scratch/data$level" --record "$scratch/$level.session")
    r=$(wall "$game" --headless --replay "$scratch/$level.session")
    printf '%-6s %10.3f %10.3f %7.3f\n' "$level" "$a" "$r" "$(echo "$r / $a" | bc -l)"
    total_a=$(echo "$total_a + $a" | bc) total_r=$(echo "$total_r + $r" | bc)
done
printf '%-6s %10.3f %10.3f %7.3f\n' all "$total_a" "$total_r" "$(echo "$total_r / $total_a" | bc -l)"

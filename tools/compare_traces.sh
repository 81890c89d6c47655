#!/usr/bin/env bash
# Records or checks the traces of the ten levels autoplayed headless, so that a change to the
# engine can show it leaves the game's behaviour alone. Each level runs in its own process with
# a fresh data directory; the runs go in parallel (at most $JOBS at once, default 8).
#
# usage: tools/compare_traces.sh record DIR [BUILD_DIR]
#        tools/compare_traces.sh compare DIR [BUILD_DIR]
#   record   writes DIR/levelN.jsonl for N = 0..9
#   compare  runs the levels again and compares each trace with DIR/levelN.jsonl line by line:
#            prints "identical" or the first differing line; exits 1 on any difference
#   BUILD_DIR holds the wildcargo binary (default: build)

set -euo pipefail

usage() {
    sed -n '6,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[[ $# -ge 2 && $# -le 3 ]] || usage
mode=$1
dir=$2
build=${3:-build}
[[ $mode == record || $mode == compare ]] || usage

root=$(cd "$(dirname "$0")/.." && pwd)
case $build in
    /*) binary=$build/wildcargo ;;
    *) binary=$root/$build/wildcargo ;;
esac
if [[ ! -x $binary ]]; then
    echo "compare_traces.sh: no wildcargo binary at $binary" >&2
    exit 2
fi
if [[ $mode == compare && ! -d $dir ]]; then
    echo "compare_traces.sh: no reference directory $dir (record one first)" >&2
    exit 2
fi

jobs_max=${JOBS:-8}
levels=(0 1 2 3 4 5 6 7 8 9)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_level() {
    local level=$1 out=$2
    local data
    data=$(mktemp -d "$work/data.XXXXXX")
    local status=0
    "$binary" --headless --scene GamePlayed --level "$level" --autoplay --data-dir "$data" \
        --trace "$out/level$level.jsonl" >"$work/level$level.log" 2>&1 || status=$?
    echo "$status" >"$work/level$level.status"
}

run_all() {
    local out=$1
    for level in "${levels[@]}"; do
        while (($(jobs -rp | wc -l) >= jobs_max)); do
            wait -n
        done
        run_level "$level" "$out" &
    done
    wait
}

# Prints the first line where the two files differ, or nothing when they are the same.
first_difference() {
    awk -v other="$2" '
        function report(n, a, b) {
            done = 1
            printf "line %d\n    reference: %s\n    this run:  %s\n", n, a, b
        }
        {
            if ((getline line < other) <= 0) { report(NR, $0, "(end of file)"); exit }
            if (line != $0) { report(NR, $0, line); exit }
        }
        END {
            if (!done && (getline line < other) > 0) { report(NR + 1, "(end of file)", line) }
        }' "$1"
}

# A run that did not end as the autoplay should is worth a note next to its trace.
status_note() {
    local status
    status=$(cat "$work/level$1.status")
    if [[ $status -ne 0 ]]; then
        echo " (exit status $status: $(tail -n 1 "$work/level$1.log"))"
    fi
}

if [[ $mode == record ]]; then
    mkdir -p "$dir"
    run_all "$dir"
    failed=0
    for level in "${levels[@]}"; do
        note=$(status_note "$level")
        [[ -z $note ]] || failed=1
        echo "level $level: $(wc -l <"$dir/level$level.jsonl") lines$note"
    done
    exit $failed
fi

mkdir "$work/traces"
run_all "$work/traces"
different=0
for level in "${levels[@]}"; do
    reference=$dir/level$level.jsonl
    trace=$work/traces/level$level.jsonl
    note=$(status_note "$level")
    if [[ ! -f $reference ]]; then
        echo "level $level: no reference trace $reference$note"
        different=1
    elif cmp -s "$reference" "$trace"; then
        echo "level $level: identical$note"
    else
        echo "level $level: differs at $(first_difference "$reference" "$trace")$note"
        different=1
    fi
done
exit $different

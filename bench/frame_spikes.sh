#!/usr/bin/env bash
# Frame spikes: the slowest frames of a run and the worst one outside scene loads, as
# `--frame-stats` reports them, on two paths:
#   campaign  headless, from the splash with ads: menu, consent kept, level 1, its ads and loads
#             (every game step timed; shows the logic's stalls: saves, loads, ad shows)
#   drive     in the window (software GL under the DISPLAY given, or xvfb-run), the autoplay
#             driving a level from its load under the drive's banner (a level's start asks for
#             no full-screen ad; shows the drawing's stalls: textures, meshes met first)
# Nothing is asserted; run it on a quiet machine and compare builds one after the other.
#
# usage: bench/frame_spikes.sh [-b BUILD_DIR] [-l LEVEL] [-t SECONDS] [campaign|drive]...
#   -b  build directory holding the wildcargo binary (default: build)
#   -l  level index for the drive (default: 0)
#   -t  game seconds each run lasts (default: 300 for the campaign, 90 for the drive)

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
level=0
seconds=""

while getopts "b:l:t:h" opt; do
    case $opt in
        b) build=$OPTARG ;;
        l) level=$OPTARG ;;
        t) seconds=$OPTARG ;;
        *) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
paths=("$@")
[ ${#paths[@]} -gt 0 ] || paths=(campaign drive)

case $build in
    /*) binary=$build/wildcargo ;;
    *) binary=$root/$build/wildcargo ;;
esac
[ -x "$binary" ] || { echo "no binary at $binary" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The consent answer kept, so that the ads run without the form waiting for a press.
fresh_data() {
    rm -rf "$scratch/data"
    mkdir -p "$scratch/data"
    echo '{"answer":"accept","revision":1}' > "$scratch/data/consent.json"
}

window() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s '-screen 0 1280x720x24' "$@"
    fi
}

echo "load before: $(uptime | sed 's/.*load average: //')"
for path in "${paths[@]}"; do
    fresh_data
    case $path in
        campaign)
            echo "campaign (headless, ${seconds:-300} s of game time):"
            "$binary" --headless --autoplay --data-dir "$scratch/data" --frame-stats \
                --until "${seconds:-300}" 2>/dev/null | grep -E "^(frame time|outside)"
            ;;
        drive)
            echo "drive (window, level index $level, ${seconds:-90} s of game time):"
            window "$binary" --scene GamePlayed --level "$level" --autoplay \
                --data-dir "$scratch/data" --frame-stats \
                --until "${seconds:-90}" 2>/dev/null | grep -E "^(frame time|outside)"
            ;;
        *) echo "unknown path '$path': campaign or drive" >&2; exit 2 ;;
    esac
done
echo "load after: $(uptime | sed 's/.*load average: //')"

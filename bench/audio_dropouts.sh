#!/usr/bin/env bash
# Audio dropouts: plays a level in the window under Xvfb with SDL's disk audio driver while
# busy loops load every core, and counts the silent stereo frames between the first and the
# last sound written (the music plays throughout, so silence there is a dropout).
#
# usage: bench/audio_dropouts.sh [-b BUILD_DIR] [-s SECONDS] [-l BUSY_LOOPS]

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
seconds=20
loops=$(nproc)

while getopts "b:s:l:h" opt; do
    case $opt in
        b) build=$OPTARG ;;
        s) seconds=$OPTARG ;;
        l) loops=$OPTARG ;;
        *) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
case $build in
    /*) binary=$build/wildcargo ;;
    *) binary=$root/$build/wildcargo ;;
esac
[[ -x $binary ]] || { echo "audio_dropouts.sh: no wildcargo binary at $binary" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "audio_dropouts.sh: needs xvfb-run" >&2; exit 2; }

work=$(mktemp -d)
busy=()
cleanup() {
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq "$loops"); do
    (while :; do :; done) &
    busy+=($!)
done
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/out.raw LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s '-screen 0 1280x720x24' "$binary" --scene GamePlayed --level 0 --no-ads \
    --data-dir "$work/data" --until "$seconds" >"$work/log" 2>&1 || true
python3 - "$work/out.raw" <<'PY'
import array, sys
samples = array.array("f")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
frames = [(samples[i], samples[i + 1]) for i in range(0, len(samples) - 1, 2)]
sounding = [i for i, (l, r) in enumerate(frames) if l != 0 or r != 0]
if not sounding:
    sys.exit("audio_dropouts.sh: no sound was written")
span = frames[sounding[0]:sounding[-1] + 1]
silent = sum(1 for l, r in span if l == 0 and r == 0)
print(f"frames {len(span)}  silent {silent}  ({100.0 * silent / len(span):.1f}%)")
PY

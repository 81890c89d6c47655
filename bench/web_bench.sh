#!/usr/bin/env bash
# The web build against the desktop's: download size (raw and gzipped), start-up and frame
# times in headless Chromium against the native window (both rendering in software: SwiftShader
# in the browser, Mesa's llvmpipe under Xvfb natively; same level, frames and window size), and
# the ten levels' headless autoplay under node against the native binary.
#
# usage: bench/web_bench.sh [-b BUILD_DIR] [-w WEB_DIR] [-d DISPLAY] [-s SECONDS] [-n]
#   -b  the native build (default: build-release, else build)
#   -w  the web build (default: build-web)
#   -d  an X display for the native window (default: start Xvfb on :91)
#   -s  game seconds of level 1 for the frame times (default: 40)
#   -n  skip the ten-level autoplay (it takes minutes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
[ -x "$build/wildcargo" ] || build=$root/build
web=$root/build-web
display=""
seconds=40
campaign=1
while getopts "b:w:d:s:nh" opt; do
  case $opt in
    b) build=$(cd "$OPTARG" && pwd) ;;
    w) web=$(cd "$OPTARG" && pwd) ;;
    d) display=$OPTARG ;;
    s) seconds=$OPTARG ;;
    n) campaign=0 ;;
    *) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}

echo "== download (what the page fetches)"
total=0; gz=0
for f in index.html shell.js wildcargo.js wildcargo.worker.js wildcargo.wasm wildcargo.data "$web"/phone*.js "$web"/phone*.css; do
  f=$(basename "$f"); [ -f "$web/$f" ] || continue
  raw=$(stat -c %s "$web/$f"); packed=$(gzip -9 -c "$web/$f" | wc -c)
  total=$((total + raw)); gz=$((gz + packed))
  printf '  %-22s %10d bytes raw %10d gzipped\n' "$f" "$raw" "$packed"
done
awk -v r="$total" -v g="$gz" 'BEGIN { printf "  %-22s %10.2f MB raw    %10.2f MB gzipped\n", "total", r / 1e6, g / 1e6 }'

echo "== start-up and frames in headless Chromium (SwiftShader)"
node "$root/bench/web_page_bench.js" "$web" 1280 720 "$seconds" | tee /tmp/wc-web-bench.$$
browser_ms=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' /tmp/wc-web-bench.$$ | tail -1)
rm -f /tmp/wc-web-bench.$$

echo "== the native window (llvmpipe), same level, frames and size"
xvfb=""
if [ -z "$display" ]; then
  display=:91
  Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi
data=$(mktemp -d)
native=$(DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 "$build/wildcargo" --no-ads --scene GamePlayed \
  --level 0 --autoplay --frame-stats --until "$seconds" --data-dir "$data" 2>/dev/null | grep '^frame time' || true)
rm -rf "$data"
[ -n "$xvfb" ] && kill "$xvfb"
echo "native 1280x720, level 1 autoplay to $seconds s: $native"
native_ms=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$native")
awk -v b="$browser_ms" -v n="$native_ms" 'BEGIN { if (n > 0) printf "median frame time, browser / native: %.1f (the native window paces itself to 60 frames a second: a 16.7 ms median is its cap, not its cost)\n", b / n }'

if [ $campaign -eq 1 ]; then
  echo "== ten levels headless: native"
  "$root/bench/campaign.sh" -b "$build" | tee /tmp/wc-native.$$
  echo "== ten levels headless: node"
  "$root/bench/campaign.sh" -w "$web" | tee /tmp/wc-node.$$
  n=$(awk '$1 == "total" { print $5 }' /tmp/wc-native.$$)
  w=$(awk '$1 == "total" { print $5 }' /tmp/wc-node.$$)
  rm -f /tmp/wc-native.$$ /tmp/wc-node.$$
  awk -v n="$n" -v w="$w" 'BEGIN { printf "game seconds per wall second: native %s, node %s, native / node %.2f\n", n, w, (w > 0 ? n / w : 0) }'
fi

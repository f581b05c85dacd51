#!/usr/bin/env bash
# Start-up against a bare SDL program, side by side: the two run in turn, PAIRS times, on SDL's
# offscreen video driver (no display needed) and the dummy audio driver. The time is from launch
# to the first present. Prints the medians, their ratio, and the peak memory of each.
#   bash scripts/startup.sh [BENCH_STARTUP_BINARY] [PAIRS]   (default ./build/bench_startup 21)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-./build/bench_startup}
pairs=${2:-21}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < pairs; i++)); do
  for mode in bare game; do
    PELMAXO_LAUNCH_NS=$(date +%s%N) "$bin" "$mode" >"$work/out" 2>/dev/null
    awk '/first_frame_us/ {print $2}' "$work/out" >>"$work/$mode.us"
    awk '/home_us/ {print $2}' "$work/out" >>"$work/home.us"
    awk '/peak_kb/ {print $2}' "$work/out" >>"$work/$mode.kb"
  done
done
median() { sort -n "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
bare=$(median "$work/bare.us")
game=$(median "$work/game.us")
awk -v b="$bare" -v g="$game" -v h="$(median "$work/home.us")" -v bk="$(median "$work/bare.kb")" -v gk="$(median "$work/game.kb")" \
  'BEGIN {
    printf "start-up, median of '"$pairs"' pairs: bare SDL %.1f ms, game %.1f ms, ratio %.2f\n",
      b / 1000, g / 1000, g / b
    printf "the game'"'"'s home screen first shown at %.1f ms (median)\n", h / 1000
    printf "peak RSS: bare SDL %.1f MB, game (window, its first two seconds) %.1f MB\n", bk / 1024, gk / 1024
  }'

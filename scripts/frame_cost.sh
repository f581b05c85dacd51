#!/usr/bin/env bash
# Instructions per headless busy frame (logic, draw handlers and particle vertices), counted by
# callgrind as the difference of two runs of different lengths, so the start-up cancels out.
#   bash scripts/frame_cost.sh [BENCH_FRAMES_BINARY]   (default ./build/bench_frames)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-./build/bench_frames}
short=100
long=400
count() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$bin" "$1" "$2" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
  rm -f "$out"
}
for room in busy level25; do
  a=$(count "$room" "$short")
  b=$(count "$room" "$long")
  echo "$room: $(((b - a) / (long - short))) instructions per frame"
done

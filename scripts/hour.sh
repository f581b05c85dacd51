#!/usr/bin/env bash
# One simulated hour of the endless room with the power form kept on: a line a minute (mean
# instances and particles, RSS, CPU per frame), then the last ten minutes against minutes 2 to
# 11, and the instructions per frame of minute 2 and of the last minute counted by callgrind.
#   bash scripts/hour.sh [BENCH_FRAMES_BINARY] [MINUTES]   (default ./build/bench_frames 60; 3 at least)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-./build/bench_frames}
minutes=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" hour "$minutes" | tee "$work/native.txt"
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/cg.out" \
  "$bin" hour "$minutes" >/dev/null 2>&1
per_frame() {
  local file
  file=$(grep -l "^desc: Trigger: Client Request: $1" "$work"/cg.out.* | head -1)
  echo $(($(awk '/^summary:/ {print $2}' "$file") / 3600))
}
a=$(per_frame minute-2)
b=$(per_frame last-minute)
# Ten-minute means: the room is random, so single minutes swing by several per cent. CPU time
# also swings with the machine's load, so the quickest minute of each window is given too.
awk -v a="$a" -v b="$b" -v last="$minutes" '
  NR == 1 { next }
  $1 >= 2 && $1 <= 11 {
    n1++; i1 += $3; p1 += $4; r1 += $5; c1 += $6; if (!m1 || $6 < m1) m1 = $6
  }
  $1 > last - 10 && $1 >= 2 {
    n2++; i2 += $3; p2 += $4; r2 += $5; c2 += $6; if (!m2 || $6 < m2) m2 = $6
  }
  END {
    printf "last ten minutes / minutes 2 to 11: instances %.3f, particles %.3f, RSS %.3f, CPU %.3f (quickest minute %.3f)\n",
      (i2 / n2) / (i1 / n1), (p2 / n2) / (p1 / n1), (r2 / n2) / (r1 / n1), (c2 / n2) / (c1 / n1),
      m2 / m1
    printf "instructions per frame (callgrind): minute 2 %d, minute %d %d, ratio %.3f\n",
      a, last, b, b / a
  }' "$work/native.txt"

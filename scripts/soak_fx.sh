#!/usr/bin/env bash
# An hour of a showcase room, headless, with a scripted pointer: it circles the screen, presses
# every 45 frames and turns the wheel up and back. Prints the live instance count (from the
# trace's creates and destroys) and the resident memory every ten minutes of game time.
# Usage: bash scripts/soak_fx.sh [ROOM] [FRAMES]   (defaults: fx_showcase, 216000 = 1 hour)
set -euo pipefail
cd "$(dirname "$0")/.."
room="${1:-fx_showcase}"
frames="${2:-216000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -x build/pelmaxo ] || { cmake -S . -B build -G Ninja >/dev/null && cmake --build build -j 6 --target pelmaxo; }

awk -v n="$frames" 'BEGIN {
  for (f = 1; f <= n; f += 2)
    printf "%d move %.1f %.1f\n", f, 360 + 300 * cos(f / 97.0), 640 + 560 * sin(f / 61.0)
  for (f = 45; f <= n; f += 45) printf "%d tap %.1f %.1f\n", f, 360 + 250 * sin(f / 13.0), 640 + 400 * cos(f / 7.0)
  for (f = 300; f <= n; f += 600) { printf "%d wheel up\n", f; printf "%d wheel down\n", f + 300 }
}' > "$work/input.txt"

./build/pelmaxo --headless --frames "$frames" --room "$room" --save-dir "$work/save" \
  --input "$work/input.txt" --trace "$work/trace.jsonl" &
pid=$!
: > "$work/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  last=$(tail -c 200 "$work/trace.jsonl" 2>/dev/null | grep -o '"f":[0-9]*' | tail -1 | cut -d: -f2 || true)
  [ -n "$rss" ] && [ -n "$last" ] && echo "$last $rss" >> "$work/rss.txt"
  sleep 0.5
done
wait "$pid"
awk 'NR == 1 {f = $0} END {printf "resident memory sampled %d times half a second apart: first %s, last %s (frame kib)\n", NR, f, $0}' "$work/rss.txt"

step=$((frames / 6))
echo "up to frame  minutes  instances (min..max in the stretch)  rss_kib"
awk -v step="$step" -v rssfile="$work/rss.txt" '
  BEGIN {
    while ((getline line < rssfile) > 0) { split(line, a, " "); rf[++nr] = a[1]; rk[nr] = a[2] }
    lo = 1e9; hi = 0; mark = step
  }
  function rss_at(frame,   i, best) { best = "-"; for (i = 1; i <= nr; i++) if (rf[i] <= frame) best = rk[i]; return best }
  function report(upto) {
    printf "%11d  %7.0f  %5d..%-5d  %s\n", upto, upto / 3600, lo, hi, rss_at(upto)
    lo = live; hi = live
  }
  {
    match($0, /"f":[0-9]+/); f = substr($0, RSTART + 4, RLENGTH - 4) + 0
    while (f > mark) { report(mark); mark += step }
    if ($0 ~ /"ev":"room"/) live = 0
    if ($0 ~ /"ev":"create"/) live++
    if ($0 ~ /"ev":"destroy"/) live--
    if (f > 60) { if (live < lo) lo = live; if (live > hi) hi = live }
  }
  END { report(f) }
' "$work/trace.jsonl"

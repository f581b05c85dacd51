#!/usr/bin/env bash
# The window's frame as the outside tools see it: under Xvfb, per present, the clears, render
# target binds and full-window copies (sdl_frame_counter.so) and the CPU each present costs
# (the process's CPU over two run lengths, so start-up cancels out), beside fill_passes 0 with
# the same quad count, the floor for that many quads drawn straight into a window.
#   bash scripts/window_frames.sh [PELMAXO_BINARY] [TOOLS_DIR] [ROOM]
#   (defaults ./build/pelmaxo, ../shared/tools, game_play with the bot playing)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-./build/pelmaxo}")
tools=$(realpath "${2:-../shared/tools}")
room=${3:-game_play}
for need in xvfb-run sdl2-config cc; do
  command -v "$need" >/dev/null || { echo "window frames: skipped, no $need"; exit 0; }
done
[ -f "$tools/sdl_frame_counter.c" ] || { echo "window frames: skipped, no tools in $tools"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/count.so" "$tools/sdl_frame_counter.c" $(sdl2-config --cflags) -ldl
cc -O2 -o "$work/fill_passes" "$tools/fill_passes.c" $(sdl2-config --cflags --libs)
short=300
long=900
# CPU seconds of a window run that ends after $2 presents (the counter ends it, reporting
# nothing).
cpu_of() {
  local size=$1 presents=$2 save
  save=$(mktemp -d -p "$work")
  SDLCOUNT_EXIT=$presents LD_PRELOAD="$work/count.so" /usr/bin/time -f "%U %S" -o "$work/time" \
    "$bin" --room "$room" --bot --window "$size" --save-dir "$save" >/dev/null 2>&1 || true
  awk '{print $1 + $2}' "$work/time"
}
# The counter's report of a window run of 15 s, asked to quit as a window manager would.
count_of() {
  local size=$1 save
  save=$(mktemp -d -p "$work")
  SDLCOUNT_SKIP=200 SDLCOUNT_OUT="$work/report" LD_PRELOAD="$work/count.so" \
    timeout -s TERM 15 "$bin" --room "$room" --bot --window "$size" --save-dir "$save" \
    >/dev/null 2>&1 || true
}
x() { xvfb-run -a -s "-screen 0 1080x1920x24" "$@"; }
per() { awk -v k="$2" 'index($0, k) == 1 {print $NF}' "$1".*; }
for size in 972x1728 720x1280; do
  w=${size%x*}
  h=${size#*x}
  fns="$(declare -f cpu_of count_of); work=$work bin=$bin room=$room"
  a=$(x bash -c "$fns cpu_of $size $short")
  b=$(x bash -c "$fns cpu_of $size $long")
  x bash -c "$fns count_of $size"
  r=$work/report
  quads=$(awk '/indices per frame/ {gsub(",", "", $5); printf "%d", $5 / 4}' "$r".*)
  floor=$(x env PW="$w" PH="$h" "$work/fill_passes" 0 "$quads" 3 | awk '{for (i = 1; i < NF; ++i) if ($i == "cpu") print $(i + 2)}')
  echo "window $size ($room, bot): cpu ms per present $(awk -v a="$a" -v b="$b" \
    -v n=$((long - short)) 'BEGIN {printf "%.2f", (b - a) * 1000 / n}')," \
    "clears $(per "$r" SDL_RenderClear), target binds $(per "$r" 'SDL_SetRenderTarget(texture)')," \
    "full-window copies $(per "$r" ' ..of which full-screen'), GL draws" \
    "$(awk '/^glDraw/ {s += $NF} END {printf "%.1f", s}' "$r".*) per present;" \
    "fill_passes 0 $quads: cpu ms per frame $floor"
  rm -f "$work"/report.*
done

#!/usr/bin/env bash
# The window's memory beside bare SDL's: the game in the busy room (the bot playing) and a bare
# SDL program, each held open for SECONDS (the frame counter ends both after as many presents
# at 60 a second), on an X server (Xvfb when no DISPLAY is set). Prints the peak (VmHWM) and
# the resident memory at the end (VmRSS) of each, read from /proc, and the differences. With
# the measuring tools at hand (TOOLS, default ../shared/tools) it also holds fill_passes open as
# long at the game's window size, drawing ten quads a frame: what any program that draws into
# such a window holds on this GL driver.
#   bash scripts/footprint.sh [GAME] [SECONDS] [BUILD] [TOOLS]
#   (default ./build/pelmaxo 10 ./build ../shared/tools; WINDOW=WxH sets the size, 972x1728, and
#   ROOM the room, game_playHD)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-./build/pelmaxo}
seconds=${2:-10}
build=${3:-./build}
tools=${4:-../shared/tools}
size=${WINDOW:-972x1728}
source scripts/outside_env.sh
outside_env "$build" "$game" "$seconds" "$build" "$tools"
export SDL_AUDIODRIVER=dummy
# Prints "peak_kb steady_kb" of the program, read until it ends.
held() {
  SDLCOUNT_EXIT=$((seconds * 60)) LD_PRELOAD=$counter "$@" >/dev/null 2>&1 &
  local pid=$! peak=0 rss=0 line
  while line=$(awk '/VmHWM/ {h = $2} /VmRSS/ {r = $2} END {if (h) print h, r}' \
    "/proc/$pid/status" 2>/dev/null) && [[ -n $line ]]; do
    read -r peak rss <<<"$line"
    sleep 0.1
  done
  wait "$pid" || true
  echo "$peak $rss"
}
read -r bp bs <<<"$(held "$bare" hold)"
read -r gp gs <<<"$(held "$game" --room "${ROOM:-game_playHD}" --bot --window "$size" --save-dir "$work/save")"
awk -v bp="$bp" -v bs="$bs" -v gp="$gp" -v gs="$gs" -v s="$seconds" 'BEGIN {
  printf "window footprint over %d s: peak %.1f MB (bare SDL %.1f, +%.1f), steady %.1f MB (bare %.1f, +%.1f)\n",
    s, gp / 1024, bp / 1024, (gp - bp) / 1024, gs / 1024, bs / 1024, (gs - bs) / 1024
}'
if [[ -f $tools/fill_passes.c ]] && command -v sdl2-config >/dev/null; then
  cc -O2 -o "$work/fill_passes" "$tools/fill_passes.c" $(sdl2-config --cflags --libs)
  read -r fp fs <<<"$(PW=${size%x*} PH=${size#*x} held "$work/fill_passes" 0 10 "$seconds")"
  awk -v bs="$bs" -v fp="$fp" -v fs="$fs" -v size="$size" 'BEGIN {
    printf "fill_passes 0 10 at %s: peak %.1f MB, steady %.1f MB (+%.1f over bare SDL)\n",
      size, fp / 1024, fs / 1024, (fs - bs) / 1024
  }'
fi

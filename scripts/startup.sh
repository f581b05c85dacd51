#!/usr/bin/env bash
# Start-up against a bare SDL program, measured from outside the way a player's display sees it:
# both run on an X server (Xvfb when no DISPLAY is set) with the frame counter preloaded, which
# ends each program right after its first present (SDLCOUNT_EXIT=first) or after its first present
# that drew something (=drawn: the game's home screen) and logs that moment from the start of
# the process. The two run in turn, PAIRS times, under each audio setting: no device at all, and
# SDL's disk and dummy drivers. Prints the medians and their ratios.
#   bash scripts/startup.sh [GAME] [PAIRS] [BUILD]   (default ./build/pelmaxo 21 ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-./build/pelmaxo}
pairs=${2:-21}
build=${3:-./build}
bare=$build/bench_bare_sdl
counter=$(realpath "$build/libsdl_frame_counter.so")
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1440x2560x24 -nolisten tcp" bash "$0" "$game" "$pairs" "$build"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game's own files (window place, settings, saves) stay in the scratch folder.
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
# The seconds from the launch to the end of the program: the present that ended it, or the bare
# program's own end when it never draws (with =drawn).
at() {
  local start=$EPOCHREALTIME
  SDLCOUNT_EXIT=$1 LD_PRELOAD=$counter "${@:2}" >/dev/null 2>&1 || true
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}'
}
median() { sort -g "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for audio in none disk dummy; do
  case $audio in
    none) driver=(env -u SDL_AUDIODRIVER) ;;  # this machine has no sound card
    disk) driver=(env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null) ;;
    dummy) driver=(env SDL_AUDIODRIVER=dummy) ;;
  esac
  for exit in first drawn; do
    for ((i = 0; i < pairs; i++)); do
      at "$exit" "${driver[@]}" "$bare" >>"$work/bare.$audio.$exit"
      at "$exit" "${driver[@]}" "$game" >>"$work/game.$audio.$exit"
    done
  done
  b1=$(median "$work/bare.$audio.first") g1=$(median "$work/game.$audio.first")
  b2=$(median "$work/bare.$audio.drawn") g2=$(median "$work/game.$audio.drawn")
  awk -v a="$audio" -v b1="$b1" -v g1="$g1" -v b2="$b2" -v g2="$g2" -v n="$pairs" 'BEGIN {
    printf "start-up, audio %-5s median of %d pairs: first present %.1f ms (bare SDL %.1f, ratio %.2f);", a, n, g1 * 1000, b1 * 1000, g1 / b1
    printf " home drawn %.1f ms (bare %.1f, ratio %.2f, %.0f ms over 1.3x bare)\n", g2 * 1000, b2 * 1000, g2 / b2, (g2 - 1.3 * b2) * 1000
  }'
done

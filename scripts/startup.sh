#!/usr/bin/env bash
# Start-up against a bare SDL program, measured from outside as the outside checks do: both run
# on an X server (Xvfb when no DISPLAY is set) with the frame counter preloaded, which logs the
# time from the start of the process and ends the program right after its first present
# (SDLCOUNT_EXIT=first), or after its first present that drew something (=drawn: the game's home
# screen, after the start room's plain frames). Bare SDL, the game to its first present and the
# game to its home screen run in turn, PAIRS times, under each audio setting: SDL's disk and
# dummy drivers, and no device at all (SDL's own search, with ALSA pointed at a card that is not
# there). Prints the medians, the first present's ratio to bare SDL's, and the home screen's
# against bare SDL's first present (the bare program's one frame is all it draws).
#   bash scripts/startup.sh [GAME] [PAIRS] [BUILD]   (default ./build/pelmaxo 21 ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-./build/pelmaxo}
pairs=${2:-21}
build=${3:-./build}
source scripts/outside_env.sh
outside_env "$build" "$game" "$pairs" "$build"
# Seconds from the start of the process to the present that ended it.
at() {
  rm -f "$work/t"
  SDLCOUNT_EXIT=$1 SDLCOUNT_T=$work/t LD_PRELOAD=$counter "${@:2}" >/dev/null 2>&1 || true
  awk '{print $4}' "$work/t"
}
median() { sort -g "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for audio in none disk dummy; do
  case $audio in
    none) driver=(env -u SDL_AUDIODRIVER ALSA_CARD=pelmaxo-no-such-card) ;;
    disk) driver=(env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null) ;;
    dummy) driver=(env SDL_AUDIODRIVER=dummy) ;;
  esac
  for ((i = 0; i < pairs; i++)); do
    at first "${driver[@]}" "$bare" >>"$work/bare.$audio"
    at first "${driver[@]}" "$game" >>"$work/first.$audio"
    at drawn "${driver[@]}" "$game" >>"$work/drawn.$audio"
  done
  awk -v a="$audio" -v n="$pairs" -v b="$(median "$work/bare.$audio")" \
    -v f="$(median "$work/first.$audio")" -v d="$(median "$work/drawn.$audio")" 'BEGIN {
    printf "start-up, audio %s, medians of %d: bare SDL %.1f ms; first present %.1f ms, %.2fx bare;", a, n, b * 1000, f * 1000, f / b
    printf " home screen drawn %.1f ms, %.2fx bare, %.0f ms past 1.3x bare\n", d * 1000, d / b, (d - 1.3 * b) * 1000
  }'
done

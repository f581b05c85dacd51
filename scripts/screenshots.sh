#!/usr/bin/env bash
# Remakes the README's screenshots from the game itself: each scene is run headless on a fresh
# save with a fixed seed (and the bot or a scripted pointer), shot at full size, then shrunk
# by scripts/png_scale.py (python3 and zlib only) into docs/.
# Usage: bash scripts/screenshots.sh [FACTOR]   (default 4: 180x320 pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
factor="${1:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -x build/pelmaxo ] || { cmake -S . -B build -G Ninja >/dev/null && cmake --build build -j 6 --target pelmaxo; }
mkdir -p docs

# name, frame, then the game's arguments
shoot() {
  local name="$1" frame="$2"
  shift 2
  ./build/pelmaxo --headless --frames "$((frame + 1))" --save-dir "$work/save-$name" "$@" \
    --screenshot "$frame:$work/$name.png" >/dev/null
  python3 scripts/png_scale.py "$work/$name.png" "docs/$name.png" "$factor"
}

# The power form: the developer key Q turns the bot's pair gold.
printf '200 down q\n201 up q\n' > "$work/power.txt"
# The lens showcase: the pointer sends out two shockwaves, then rests on the magnifier.
printf '2 move 250 500\n30 tap 250 500\n60 tap 480 760\n' > "$work/lenses.txt"

shoot home 60 --room home --seed 1
shoot level 1000 --room game_playHD21 --seed 1 --bot
shoot power 240 --room game_playHD7 --seed 2 --bot --dev --input "$work/power.txt"
shoot showcase 75 --room fx_showcase --seed 1 --input "$work/lenses.txt"
du -ch docs/home.png docs/level.png docs/power.png docs/showcase.png | tail -1

#!/usr/bin/env bash
# Builds the level runner and lets the bot play every level headless: one row per level
# (finished or not, frames, deaths, score) and a summary. Arguments go to the runner:
# --frames N (budget per level, 30000), --seed N, --prompts (start with no stored best),
# --room NAME (that room alone).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target pelmaxo_levels >/dev/null
./build/pelmaxo_levels "$@"

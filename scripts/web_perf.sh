#!/usr/bin/env bash
# The page's start-up times and download sizes in headless chromium (bench/web/startup.mjs):
# the first paint (the loading bar) and the home screen's arrival from the navigation's start,
# RUNS page loads unthrottled and as many with the CPU slowed fourfold, then each file's size.
# Builds the page first unless DIR is given.
#   bash scripts/web_perf.sh [RUNS] [DIR]   (default 5 build-web/web)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
dir=${2:-}
if [[ -z $dir ]]; then
  bash scripts/web.sh --build-only >/dev/null
  dir=build-web/web
fi
flag=()
node -e 'process.exit(typeof WebSocket === "undefined" ? 0 : 1)' && flag=(--experimental-websocket)
exec node "${flag[@]}" bench/web/startup.mjs "$dir" "$runs"

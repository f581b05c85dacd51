#!/usr/bin/env bash
# The page's busy frame: the main-loop work per animation frame (the page's own pass_ms, p50
# and p95) with the bot in a room, in headless chromium with software WebGL, unthrottled and
# at DevTools' CPU throttling rate 4, several page loads each. Builds the page first unless
# PELMAXO_WEB_DIR names a built one.
#   bash scripts/web_frame.sh [ROOM] [RUNS] [FRAMES]   (defaults game_play, 3, 900)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v chromium >/dev/null || { echo "page frames: skipped, no chromium"; exit 0; }
[ -n "${PELMAXO_WEB_DIR:-}" ] || bash scripts/web.sh --build-only >/dev/null
flag=()
node -e 'process.exit(typeof WebSocket === "undefined" ? 0 : 1)' && flag=(--experimental-websocket)
exec node "${flag[@]}" bench/web/frame.mjs "$@"

#!/usr/bin/env bash
# Every performance figure in one run (make bench): frame times and draw calls (Google
# Benchmark, with SDL's batching on and, side by side, off), the window's CPU per present and
# its clears, target binds and copies (under Xvfb), the page's main-loop work per animation
# frame in the busy room (headless chromium), instructions per busy frame (callgrind),
# start-up and the window's memory against a bare SDL program (measured from outside, on an X
# server), peak memory of a headless session, and the hour-long run of the endless room.
#   bash scripts/bench.sh [HOUR_MINUTES]   (default 60, at least 3; the hour under callgrind takes
#   about ten minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
echo "== frame times and draw calls per frame"
./build/bench_game
echo "== the same GL draws with SDL's batching off"
SDL_RENDER_BATCHING=0 ./build/bench_game --benchmark_filter='DrawOffscreenGL'
echo "== the window's frame: CPU per present and passes, beside fill_passes"
bash scripts/window_frames.sh ./build/pelmaxo
echo "== the page's busy frame: main-loop work per animation frame (headless chromium)"
if command -v emcc >/dev/null; then
  bash scripts/web_frame.sh
else
  echo "page frames: skipped, no emscripten (bash scripts/web.sh installs it)"
fi
echo "== instructions per busy frame"
bash scripts/frame_cost.sh ./build/bench_frames
echo "== start-up against bare SDL, from outside (first present, home screen drawn)"
bash scripts/startup.sh ./build/pelmaxo
echo "== the window's memory beside bare SDL's (the busy room, 10 s)"
bash scripts/footprint.sh ./build/pelmaxo
echo "== peak memory, headless (600 frames of the endless room)"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
/usr/bin/time -f "headless peak RSS %M kB" ./build/pelmaxo --headless --frames 600 \
  --room game_play --save-dir "$save" >/dev/null
echo "== one simulated hour of the endless room"
bash scripts/hour.sh ./build/bench_frames "$minutes"

#!/usr/bin/env bash
# The page's tests in a real browser: builds the web build (scripts/web.sh, the libraries from
# its cache) and runs tests/web in Debian's chromium, headless. Screenshots at phone and tablet
# sizes land in build-web/screenshots for a person to look at. The same runs played natively
# are compared with the page's: the native game is the one given, else build/pelmaxo (built
# when missing).
#   bash scripts/web_test.sh [PELMAXO]
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/pelmaxo}
if [ ! -x "$native" ]; then
  [ $# -eq 0 ] || { echo "web_test.sh: no game at $native" >&2; exit 2; }
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target pelmaxo
fi
bash scripts/web.sh --build-only
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || {
  [ "$(id -u)" -eq 0 ] && sudo=() || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends chromium
}
# Node 20 has its WebSocket behind a flag; later versions have it on.
flag=()
node -e 'process.exit(typeof WebSocket === "undefined" ? 0 : 1)' && flag=(--experimental-websocket)
PELMAXO_NATIVE=$(realpath "$native") exec node "${flag[@]}" --test tests/web/

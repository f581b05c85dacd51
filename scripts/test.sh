#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With --sanitize, the same tests run
# under AddressSanitizer and UndefinedBehaviorSanitizer in a build of their own; with
# --release, everything is built in the Release mode a player's build uses, and tested there.
# Warnings are errors in all three. The plain run also builds the web page and tests it in a
# real browser (scripts/web_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMAXO_SANITIZE=ON \
    -DPELMAXO_BENCH=OFF -DPELMAXO_WERROR=ON >/dev/null
  cmake --build build-asan -j "$(nproc)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
elif [ "${1:-}" = "--release" ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMAXO_WERROR=ON >/dev/null
  cmake --build build-release -j "$(nproc)"
  ctest --test-dir build-release --output-on-failure -j "$(nproc)"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMAXO_WERROR=ON >/dev/null
  cmake --build build -j "$(nproc)"
  ctest --test-dir build --output-on-failure -j "$(nproc)"
  bash scripts/web_test.sh build/pelmaxo
fi

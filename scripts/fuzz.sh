#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (ASan and UBSan on) in build-fuzz and runs
# each for a while, starting from the seed corpus in fuzz/corpus. New inputs that libFuzzer
# finds stay in build-fuzz/corpus; a crash leaves its input in build-fuzz as crash-*.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (60; ini input_script score_db)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# clang and its libFuzzer runtime, only for fuzzing: the game and its tests build with GCC.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null |
  grep -q "install ok installed"; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    clang libclang-rt-14-dev
fi
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ini input_script score_db)
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMAXO_FUZZ=ON \
  -DPELMAXO_TESTS=OFF -DPELMAXO_BENCH=OFF -DPELMAXO_TOOLS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== fuzz_$t for ${seconds}s"
  (cd build-fuzz && "./fuzz_$t" "corpus/$t" "../fuzz/corpus/$t" -max_total_time="$seconds" \
    -max_len=4096 -print_final_stats=1)
done

#!/usr/bin/env bash
# The game's maths goes through runtime/fmath.h, whose results are the same on every build:
# the C library's sin, exp, pow and the rest round differently on the desktop and the web, and
# a run must replay alike on both. Prints each call of the library's own and fails if there is
# one. sqrt, floor, ceil, round, trunc, fmod and abs are exact everywhere and stay.
set -euo pipefail
cd "$(dirname "$0")/../src"
names='a?sinh?|a?cosh?|a?tanh?|atan2|exp|exp2|expm1|exp10|log|log2|log10|log1p|logb|pow|hypot|cbrt|erfc?|tgamma|lgamma|sincos'
pattern="(^|[^A-Za-z0-9_.>:]|std::|[^:]::)(${names})[fl]?[[:space:]]*\\("
# Our own calls (fmath::sin) taken out of each line first, comments too.
found=$(grep -rnE "$pattern" --include='*.cpp' --include='*.h' . |
  grep -v '^\./runtime/fmath\.\(h\|cpp\):' |
  sed -E "s#fmath::(${names})[[:space:]]*\\(#(#g; s#//.*##" | grep -E "$pattern" || true)
if [ -n "$found" ]; then
  echo "$found" | sed 's|^\./|src/|'
  echo "check_maths: call these through runtime/fmath.h (fmath::sin ...), which every build shares"
  exit 1
fi

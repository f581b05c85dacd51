#!/usr/bin/env bash
# Every include points down: a folder of src/ may include only itself and the folders before it
# in this order. Prints each include that points up and fails if there is one. The page's main
# (platform/web/main.cpp) stands above every layer, as src/main.cpp does for the desktop.
set -euo pipefail
cd "$(dirname "$0")/../src"
order=(runtime platform art game effects services players power obstacles directors screens app cli)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
bad=0
for top in "${order[@]}"; do
  [ -d "$top" ] || continue
  while IFS=: read -r file line text; do
    dep=${text#*\"}
    dep=${dep%%/*}
    [ -n "${rank[$dep]+x}" ] || continue  # not one of ours
    if [ "${rank[$dep]}" -gt "${rank[$top]}" ]; then
      echo "src/$file:$line: $top may not include $dep"
      bad=1
    fi
  done < <(grep -rn '^#include "' "$top" | grep -v '^platform/web/main.cpp:' || true)
done
for dir in */; do
  dir=${dir%/}
  [ -n "${rank[$dir]+x}" ] || { echo "src/$dir: not placed in the layer order"; bad=1; }
done
exit $bad

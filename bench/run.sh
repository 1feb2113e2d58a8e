#!/usr/bin/env bash
# Builds and runs every benchmark side by side with its reference.
#   bash bench/run.sh [FILTER]   (FILTER: a regular expression on program names)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTHV_BUILD_BENCH=ON -DTHV_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench"
filter=${1:-.}
for exe in "$root"/build-bench/bench/*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  [[ "$name" =~ $filter ]] || continue
  echo "== $name"
  "$exe"
done
for script in "$root"/bench/*.bench.sh; do
  [ -f "$script" ] || continue
  name=$(basename "$script" .bench.sh)
  [[ "$name" =~ $filter ]] || continue
  echo "== $name"
  bash "$script" "$root/build-bench"
done

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Corpora and crash files go to fuzz-out/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
bash "$root/scripts/install-deps.sh" fuzz
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTHV_BUILD_FUZZ=ON -DTHV_BUILD_TESTS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cmake --build "$root/build-fuzz" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort)
fi
cmake --build "$root/build-fuzz" --target "${targets[@]}"
for t in "${targets[@]}"; do
  out="$root/fuzz-out/$t"
  mkdir -p "$out/corpus"
  seeds=()
  exe=$(find "$root/build-fuzz" -type f -name "$t" -perm -u+x | head -n1)
  seed_dir="$(dirname "$(grep -rl "thv_add_fuzzer($t" "$root/launcher" "$root/builder" 2>/dev/null | head -n1)")/fuzz_seeds/$t"
  [ -d "$seed_dir" ] && seeds=("$seed_dir")
  echo "== $t for ${seconds}s"
  "$exe" -max_total_time="$seconds" -artifact_prefix="$out/" -print_final_stats=1 \
    "$out/corpus" "${seeds[@]}" 2>&1 | tail -n 12
done

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one.
#   bash scripts/fuzz.sh [--build-dir DIR] [--quiet] [SECONDS_PER_TARGET] [TARGET...]
# Corpora and crash files go to fuzz-out/<target>/. --build-dir uses a tree
# already configured with THV_BUILD_FUZZ=ON (the test run's sanitizer tree);
# --quiet prints one line per target. A crash fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
configure=1
quiet=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; configure=0; shift 2 ;;
    --quiet) quiet=1; shift ;;
    *) break ;;
  esac
done
seconds=${1:-60}
shift || true
if [ $configure -eq 1 ]; then
  bash "$root/scripts/install-deps.sh" fuzz
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DTHV_BUILD_FUZZ=ON -DTHV_BUILD_TESTS=OFF >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort)
fi
cmake --build "$build" --target "${targets[@]}"
for t in "${targets[@]}"; do
  out="$root/fuzz-out/$t"
  mkdir -p "$out/corpus"
  seeds=()
  exe=$(find "$build" -type f -name "$t" -perm -u+x | head -n1)
  seed_dir="$(dirname "$(grep -rl "thv_add_fuzzer($t" "$root/launcher" "$root/builder" "$root/examples" 2>/dev/null | head -n1)")/fuzz_seeds/$t"
  [ -d "$seed_dir" ] && seeds=("$seed_dir")
  # A dictionary of the input's words sits beside the seeds when there is one.
  dict=()
  [ -f "$seed_dir.dict" ] && dict=(-dict="$seed_dir.dict")
  log="$out/last-run.log"
  if ! "$exe" -max_total_time="$seconds" -artifact_prefix="$out/" -print_final_stats=1 "${dict[@]}" \
      "$out/corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "== $t: FAILED (crash file and log in $out/)"
    tail -n 40 "$log"
    exit 1
  fi
  if [ $quiet -eq 1 ]; then
    echo "== $t: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}') runs, ok"
  else
    echo "== $t for ${seconds}s"
    tail -n 12 "$log"
  fi
done

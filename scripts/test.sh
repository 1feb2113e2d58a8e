#!/usr/bin/env bash
# Fresh machine to test results: install, build, run every test, then the
# threaded tests under ThreadSanitizer, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (with a short pass of every
# fuzz target from its seeds), then the Windows programs cross-built and their
# tests run under Wine (scripts/test-windows.sh). Any finding fails the run;
# at the end each pass's wall time is printed.
#   bash scripts/test.sh [--build-dir DIR]   (default: build; the passes use
#                                            DIR, DIR-tsan, DIR-asan, DIR-windows)
#   THV_TEST_PASSES="plain tsan"   the passes to run (default: plain tsan asan windows)
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
root=$thv_root
build="$root/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$(thv_abs "${2:?--build-dir needs a folder}"); shift 2 ;;
    -h|--help) thv_usage; exit 0 ;;
    *) echo "test.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
passes=${THV_TEST_PASSES:-plain tsan asan windows}
groups=(sanitize)
case " $passes " in *" windows "*) groups+=(windows) ;; esac
bash "$root/scripts/install-deps.sh" "${groups[@]}"

run_ctest() {  # build-folder [ctest arguments...]
  local dir=$1
  shift
  (cd "$dir" && thv_xvfb ctest --output-on-failure -j2 --timeout 900 "$@")
}

timings=()
report_times() {
  [ ${#timings[@]} -gt 0 ] || return 0
  echo "== wall time of each pass"
  printf '%s\n' "${timings[@]}"
}
trap report_times EXIT

for pass in $passes; do
  started=$SECONDS
  case "$pass" in
    plain)
      echo "== tests"
      bash "$root/scripts/build.sh" --build-dir "$build"
      run_ctest "$build"
      ;;
    asan)
      echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
      thv_configure "$build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DTHV_SANITIZE=address -DTHV_TEST_PCH=ON -DTHV_BUILD_FUZZ=ON
      cmake --build "$build-asan"
      supp="$root/testing/sanitizers"
      export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
      export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
      export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
      LD_PRELOAD="$build-asan/testing/sanitizers/libthv_keep_modules.so" run_ctest "$build-asan"
      echo "== fuzz targets, a few seconds each from their seeds"
      bash "$root/scripts/fuzz.sh" --build-dir "$build-asan" --quiet 3
      unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
      ;;
    tsan)
      echo "== threaded tests under ThreadSanitizer"
      thv_configure "$build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTHV_SANITIZE=thread -DTHV_TEST_PCH=ON
      cmake --build "$build-tsan" --target thread_tests
      TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" run_ctest "$build-tsan" -L threads
      ;;
    windows)
      echo "== Windows build, tests under Wine"
      bash "$root/scripts/test-windows.sh" --build-dir "$build-windows"
      ;;
    *) echo "unknown test pass: $pass" >&2; exit 2 ;;
  esac
  elapsed=$((SECONDS - started))
  timings+=("$(printf '%-8s %dm%02ds' "$pass" $((elapsed / 60)) $((elapsed % 60)))")
done

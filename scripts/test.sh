#!/usr/bin/env bash
# Fresh machine to test results: install, build, run every test, then the
# threaded tests under ThreadSanitizer, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (with a short pass of every
# fuzz target from its seeds), then the Windows programs cross-built and their
# tests run under Wine (scripts/test-windows.sh). Any finding fails the run.
#   THV_TEST_PASSES="plain tsan"   the passes to run (default: plain tsan asan windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
passes=${THV_TEST_PASSES:-plain tsan asan windows}
groups=(sanitize)
case " $passes " in *" windows "*) groups+=(windows) ;; esac
bash "$root/scripts/install-deps.sh" "${groups[@]}"

# Window tests need an X server; one Xvfb serves each pass.
export LIBGL_ALWAYS_SOFTWARE=1
run_ctest() {  # build-folder [ctest arguments...]
  local dir=$1
  shift
  (cd "$dir" && xvfb-run -a -s '-screen 0 1920x1080x24' ctest --output-on-failure -j2 --timeout 900 "$@")
}

for pass in $passes; do
  case "$pass" in
    plain)
      echo "== tests"
      bash "$root/scripts/build.sh"
      run_ctest "$root/build"
      ;;
    asan)
      echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
      cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DTHV_SANITIZE=address -DTHV_BUILD_FUZZ=ON >/dev/null
      cmake --build "$root/build-asan"
      supp="$root/testing/sanitizers"
      export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
      export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
      export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
      LD_PRELOAD="$root/build-asan/testing/sanitizers/libthv_keep_modules.so" run_ctest "$root/build-asan"
      echo "== fuzz targets, a few seconds each from their seeds"
      bash "$root/scripts/fuzz.sh" --build-dir "$root/build-asan" --quiet 3
      unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
      ;;
    tsan)
      echo "== threaded tests under ThreadSanitizer"
      cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTHV_SANITIZE=thread >/dev/null
      cmake --build "$root/build-tsan" --target thread_tests
      TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" run_ctest "$root/build-tsan" -L threads
      ;;
    windows)
      echo "== Windows build, tests under Wine"
      bash "$root/scripts/test-windows.sh"
      ;;
    *) echo "unknown test pass: $pass" >&2; exit 2 ;;
  esac
done

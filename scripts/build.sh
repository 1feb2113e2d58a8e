#!/usr/bin/env bash
# Configures and builds (warnings are errors); extra arguments go to cmake.
#   bash scripts/build.sh [--build-dir DIR] [CMAKE_ARGS...]   (default: build)
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
build="$thv_root/build"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$(thv_abs "${2:?--build-dir needs a folder}"); shift 2 ;;
    -h|--help) thv_usage; exit 0 ;;
    *) args+=("$1"); shift ;;
  esac
done
thv_configure "$build" -DTHV_WERROR=ON "${args[@]}"
cmake --build "$build"

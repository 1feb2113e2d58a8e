#!/usr/bin/env bash
# The Windows pass: cross-builds everything (scripts/build-windows.sh) and
# runs the Windows tests under Wine in a Wine prefix of its own inside the
# build folder.
#   bash scripts/test-windows.sh [--build-dir DIR | DIR]   (default: build-windows)
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
root=$thv_root
build="$root/build-windows"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$(thv_abs "${2:?--build-dir needs a folder}"); shift 2 ;;
    -h|--help) thv_usage; exit 0 ;;
    -*) echo "test-windows.sh: unknown argument: $1" >&2; exit 2 ;;
    *) build=$(thv_abs "$1"); shift ;;
  esac
done
# The window capture test needs an X server for Wine: the whole pass runs
# under Xvfb (the Wine server must start inside it).
if [ -z "${THV_IN_XVFB:-}" ]; then
  THV_IN_XVFB=1 thv_xvfb bash "$0" --build-dir "$build"
  exit
fi
bash "$root/scripts/build-windows.sh" --build-dir "$build"

wine_bin=/usr/lib/wine
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export PATH="$wine_bin:$PATH"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "making the Wine prefix (once)"
  wine64 wineboot --init >/dev/null 2>&1 || true
fi
# One persistent server for the whole run: each test program then starts
# in well under a second.
wineserver -p || true  # one already running for this prefix serves as well
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# Wine's own services start with the first program; started here, they do
# not hold ctest's output pipes open after the tests end.
wine64 "$build/thv_win_child.exe" </dev/null >/dev/null 2>&1 || true
cd "$build"
ctest -L windows --output-on-failure --timeout 300 -j2

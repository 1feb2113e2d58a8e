#!/usr/bin/env bash
# The Windows pass: cross-builds everything (scripts/build-windows.sh) and
# runs the Windows tests under Wine in a Wine prefix of its own inside the
# build folder.
#   scripts/test-windows.sh [BUILD]   (default: build-windows)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The window capture test needs an X server for Wine: the whole pass runs
# under Xvfb (the Wine server must start inside it).
if [ -z "${THV_IN_XVFB:-}" ]; then
  exec env THV_IN_XVFB=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1920x1080x24' bash "$0" "$@"
fi
build="$(realpath -m "${1:-$root/build-windows}")"
bash "$root/scripts/build-windows.sh" "$build"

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

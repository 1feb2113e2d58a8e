#!/usr/bin/env bash
# The main job on a fresh machine: install what the demo needs, build the
# builder and the asset generator (no tests), then run the builder on the
# synthetic ROM and BIOS laid out as an EmuDeck-style home folder, with the
# stand-in sources: the first start builds the game and starts it, the
# second start goes straight to the game.
#   bash scripts/demo.sh [--build-dir DIR]   (default: build-demo)
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
root=$thv_root
build="$root/build-demo"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$(thv_abs "${2:?--build-dir needs a folder}"); shift 2 ;;
    -h|--help) thv_usage; exit 0 ;;
    *) echo "demo.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
bash "$root/scripts/install-deps.sh" demo
# Without tests, and unoptimised: the demo's programs compile in a fraction
# of the time and run no slower than the demo can tell.
thv_configure "$build" -DTHV_WERROR=ON -DTHV_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=None
cmake --build "$build" --target ThornvaleBuilder-synthetic thv_gen_assets

demo="$root/demo"
home="$demo/home"
mkdir -p "$home/Emulation/roms/gba" "$home/Emulation/bios"
"$build/tools/thv_gen_assets" "$home/Emulation/roms/gba/Thornvale (USA).gba" "$home/Emulation/bios/gba_bios.bin"

builder="$build/builder/ThornvaleBuilder-synthetic"
export HOME="$home" THV_BUILDER_DATA="$demo/data" THV_BUILDER_SOURCES="$root/stand_in"
unset XDG_DATA_HOME
step() { printf '\n$ ThornvaleBuilder %s\n' "$*"; }
step --paths
"$builder" --paths
step --scan
"$builder" --scan
# The checks never search: they take the files as given.
rom="$home/Emulation/roms/gba/Thornvale (USA).gba"
bios="$home/Emulation/bios/gba_bios.bin"
step --diagnose "$rom"
"$builder" --diagnose "$rom"
step --check --rom "$rom" --bios "$bios"
"$builder" --check --rom "$rom" --bios "$bios"
# Headless first start: search, pre-flight, build with progress lines.
step --build
"$builder" --build
# Later starts go straight to the game, which reports what it was given.
step "(no arguments)"
"$builder"
step --exit-code 3
status=0
"$builder" --exit-code 3 || status=$?
echo "game exit status: $status"

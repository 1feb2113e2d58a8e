#!/usr/bin/env bash
# The main job on a fresh machine: install, build, then run the builder on
# the synthetic ROM and BIOS laid out as an EmuDeck-style home folder, with
# the stand-in sources: the first start builds the game and starts it, the
# second start goes straight to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

demo="$root/demo"
home="$demo/home"
mkdir -p "$home/Emulation/roms/gba" "$home/Emulation/bios"
"$root/build/tools/thv_gen_assets" "$home/Emulation/roms/gba/Thornvale (USA).gba" "$home/Emulation/bios/gba_bios.bin"

builder="$root/build/builder/ThornvaleBuilder-synthetic"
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

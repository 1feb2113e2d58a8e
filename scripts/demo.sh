#!/usr/bin/env bash
# The main job on a fresh machine: install, build, then run the builder on
# the synthetic ROM and BIOS laid out as an EmuDeck-style home folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

demo="$root/demo"
home="$demo/home"
mkdir -p "$home/Emulation/roms/gba" "$home/Emulation/bios"
"$root/build/tools/thv_gen_assets" "$home/Emulation/roms/gba/Thornvale (USA).gba" "$home/Emulation/bios/gba_bios.bin"

builder="$root/build/builder/ThornvaleBuilder-synthetic"
export HOME="$home" THV_BUILDER_DATA="$demo/data"
unset XDG_DATA_HOME
echo "\$ ThornvaleBuilder --paths"
"$builder" --paths
echo "\$ ThornvaleBuilder --scan"
"$builder" --scan

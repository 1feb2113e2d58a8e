#!/usr/bin/env bash
# The whole-process check that a built game can start (stamp verification of
# the 32 MiB ROM and 16 KiB BIOS, "already up to date") beside
# `openssl dgst -sha1 ROM BIOS`, both as whole processes.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/thv_gen_assets" "$work/rom.gba" "$work/bios.bin"
builder="$build/builder/ThornvaleBuilder-synthetic"
export THV_BUILDER_DATA="$work/data" HOME="$work"
mkdir -p "$work/data/src/build"
printf '#!/bin/sh\nexit 0\n' > "$work/data/src/build/ThornvaleRecomp"
chmod +x "$work/data/src/build/ThornvaleRecomp"
rom_sha=$(sha1sum "$work/rom.gba" | cut -d' ' -f1)
bios_sha=$(sha1sum "$work/bios.bin" | cut -d' ' -f1)
printf 'version=7\nrom=%s\nbios=%s\nrom_path=%s\nbios_path=%s\n' "$rom_sha" "$bios_sha" \
  "$work/rom.gba" "$work/bios.bin" > "$work/data/build.stamp"
[ "$("$builder" --build)" = "already up to date" ] || { echo "stamp not accepted" >&2; exit 1; }
hyperfine -N --warmup 5 --runs 40 \
  -n builder "$builder --build" \
  -n openssl "openssl dgst -sha1 $work/rom.gba $work/bios.bin"

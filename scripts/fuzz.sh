#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one from its seed folder.
#   bash scripts/fuzz.sh [--build-dir DIR] [--quiet] [SECONDS_PER_TARGET] [TARGET...]
# Corpora and crash files go to fuzz-out/<target>/. --build-dir (default
# build-fuzz) may be a tree already configured with THV_BUILD_FUZZ=ON (the
# test run's sanitizer tree), which is used as it is; --quiet prints one line
# per target. A crash fails the script.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
root=$thv_root
build="$root/build-fuzz"
quiet=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$(thv_abs "${2:?--build-dir needs a folder}"); shift 2 ;;
    --quiet) quiet=1; shift ;;
    -h|--help) thv_usage; exit 0 ;;
    *) break ;;
  esac
done
seconds=${1:-60}
shift || true
if ! grep -qs '^THV_BUILD_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  bash "$root/scripts/install-deps.sh" fuzz
  thv_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DTHV_BUILD_FUZZ=ON -DTHV_BUILD_TESTS=OFF
fi

# Each fuzz target and its seed folder (a dictionary of the input's words,
# when there is one, lies beside it as <folder>.dict). "-": none yet.
declare -A seeds_of=(
  [fuzz_bps_apply]=launcher/patch/fuzz_seeds/fuzz_bps_apply
  [fuzz_ips_apply]=launcher/patch/fuzz_seeds/fuzz_ips_apply
  [fuzz_emoji_scan]=launcher/emoji/fuzz_seeds/fuzz_emoji_scan
  [fuzz_gb_binds]=launcher/input/fuzz_seeds/fuzz_gb_binds
  [fuzz_genesis_binds]=launcher/input/fuzz_seeds/fuzz_genesis_binds
  [fuzz_keybinds]=launcher/input/fuzz_seeds/fuzz_keybinds
  [fuzz_keymap]=launcher/input/fuzz_seeds/fuzz_keymap
  [fuzz_n64_binds]=launcher/input/fuzz_seeds/fuzz_n64_binds
  [fuzz_nes_binds]=launcher/input/fuzz_seeds/fuzz_nes_binds
  [fuzz_pad_binds]=launcher/input/fuzz_seeds/fuzz_pad_binds
  [fuzz_psx_binds]=launcher/input/fuzz_seeds/fuzz_psx_binds
  [fuzz_lan_datagram]=examples/launcher_host/fuzz_seeds/fuzz_lan_datagram
  [fuzz_launch_record]=launcher/entry/fuzz_seeds/fuzz_launch_record
  [fuzz_launcher_script]=launcher/entry/fuzz_seeds/fuzz_launcher_script
  [fuzz_launcher_settings]=launcher/entry/fuzz_seeds/fuzz_launcher_settings
  [fuzz_window_size]=launcher/entry/fuzz_seeds/fuzz_window_size
  [fuzz_moderation_load]=launcher/netplay/fuzz_seeds/fuzz_moderation_load
  [fuzz_network_settings]=launcher/model/fuzz_seeds/fuzz_network_settings
  [fuzz_remembered_rom]=launcher/model/fuzz_seeds/fuzz_remembered_rom
  [fuzz_rom_identity]=launcher/model/fuzz_seeds/fuzz_rom_identity
  [fuzz_shader_presets]=launcher/model/fuzz_seeds/fuzz_shader_presets
  [fuzz_progress_lines]=builder/fuzz_seeds/fuzz_progress_lines
  [fuzz_stamp]=builder/fuzz_seeds/fuzz_stamp
  [fuzz_runtime_ui]=launcher/runtime_ui/fuzz_seeds/fuzz_runtime_ui
)
# The table and the build agree: every target the build makes is listed,
# and every listed seed folder exists.
mapfile -t built < <(cmake --build "$build" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort)
for t in "${built[@]}"; do
  [ -n "${seeds_of[$t]:-}" ] || { echo "fuzz.sh: $t has no entry in the seed table" >&2; exit 1; }
done
for t in "${!seeds_of[@]}"; do
  d=${seeds_of[$t]}
  [ "$d" = - ] || [ -d "$root/$d" ] || { echo "fuzz.sh: seed folder of $t is missing: $d" >&2; exit 1; }
done

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${built[@]}")
fi
cmake --build "$build" --target "${targets[@]}"
for t in "${targets[@]}"; do
  out="$root/fuzz-out/$t"
  mkdir -p "$out/corpus"
  exe=$(find "$build" -type f -name "$t" -perm -u+x | head -n1)
  seeds=() dict=()
  if [ "${seeds_of[$t]:-}" != - ]; then
    seed_dir="$root/${seeds_of[$t]:?$t has no entry in the seed table}"
    seeds=("$seed_dir")
    [ -f "$seed_dir.dict" ] && dict=(-dict="$seed_dir.dict")
  fi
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

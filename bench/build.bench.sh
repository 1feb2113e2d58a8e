#!/usr/bin/env bash
# A headless build of the stand-in sources from scratch beside the same
# commands run directly in sequence: the pre-flight compiler probe and
# "cmake --version", the copy, cmake, ninja and the recompiler.
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/thv_gen_assets" "$work/rom.gba" "$work/bios.bin"
cat > "$work/direct.sh" <<SH
set -e
W="$work/direct/src"
mkdir -p "$work/direct"
printf '#include <string>\nint main(){ return std::string("ok").size()==2?0:1; }\n' > "$work/direct/probe.cpp"
c++ -std=c++20 -x c++ "$work/direct/probe.cpp" -o "$work/direct/probe.out"
rm -f "$work/direct/probe.cpp" "$work/direct/probe.out"
cmake --version >/dev/null
cp -r "$root/stand_in" "\$W"
cmake -B "\$W/agbxlate/build" -S "\$W/agbxlate" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "\$W/agbxlate/build" --target agb_xlate --parallel >/dev/null
"\$W/agbxlate/build/agb_xlate" --bios "$work/bios.bin" --config "\$W/agbxlate/bios/gba_bios.toml" --out "\$W/generated_bios" >/dev/null
"\$W/agbxlate/build/agb_xlate" --rom "$work/rom.gba" --config "\$W/game.toml" --out "\$W/generated" >/dev/null
cmake -B "\$W/build" -S "\$W" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVAZADAR_TESSEL_UI=ON -DVAZADAR_BUILDER=OFF >/dev/null
cmake --build "\$W/build" --target ThornvaleRecomp --parallel >/dev/null
SH
export THV_BUILDER_DATA="$work/builder" THV_BUILDER_SOURCES="$root/stand_in" HOME="$work"
# Alternate the two so that load from elsewhere falls on both alike.
runs=${RUNS:-4}
for i in $(seq "$runs"); do
  rm -rf "$work/builder" "$work/direct"
  t0=$(date +%s.%N)
  "$build/builder/ThornvaleBuilder-synthetic" --build --rom "$work/rom.gba" --bios "$work/bios.bin" >/dev/null
  t1=$(date +%s.%N)
  bash "$work/direct.sh"
  t2=$(date +%s.%N)
  echo "$t0 $t1 $t2"
done | awk '{b=$2-$1; d=$3-$2; printf "run %d: builder %.2f s, direct %.2f s, ratio %.3f\n", NR, b, d, b/d;
            sb+=b; sd+=d} END {printf "total: builder %.2f s, direct %.2f s, ratio %.3f\n", sb, sd, sb/sd}'

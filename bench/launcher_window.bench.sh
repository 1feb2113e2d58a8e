#!/usr/bin/env bash
# Start-up of the launcher window: from recomp_launcher_run_window's entry to
# its first presented frame (the "tui:first_swap" timing mark), beside a bare
# SDL2 + OpenGL 3.3 + Dear ImGui program presenting its first frame with the
# default font. Both run under one Xvfb with Mesa's software renderer,
# alternating, 15 times each; medians and their ratio are printed.
set -euo pipefail
build=$(cd "$1" && pwd)
exe="$build/bench_programs/first_frame_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/thv_gen_assets" "$work/rom.gba" "$work/bios.bin"
export HOME="$work" LIBGL_ALWAYS_SOFTWARE=1
cd "$work"
runs=${LAUNCHER_BENCH_RUNS:-15}
xvfb-run -a -s '-screen 0 1920x1080x24' bash -c '
  exe=$1 runs=$2
  for i in $(seq "$runs"); do
    "$exe" bare | sed -n "s/^first frame: \(.*\) ms$/bare \1/p"
    "$exe" launcher 2>&1 | sed -n "s/.*total *\([0-9.]*\) ms  tui:first_swap$/launcher \1/p"
    "$exe" launcher "$PWD/rom.gba" 2>&1 | sed -n "s/.*total *\([0-9.]*\) ms  tui:first_swap$/launcher_rom \1/p"
  done' _ "$exe" "$runs" > times.txt
median() { grep "^$1 " times.txt | cut -d' ' -f2 | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
bare=$(median bare)
launcher=$(median launcher)
launcher_rom=$(median launcher_rom)
printf 'first presented frame, median of %s runs (ms):\n' "$runs"
printf '  bare SDL2 + GL 3.3 + ImGui, default font   %8.1f\n' "$bare"
printf '  launcher window, no ROM                    %8.1f   (%.2fx)\n' "$launcher" "$(echo "$launcher / $bare" | bc -l)"
printf '  launcher window, 32 MiB ROM identified     %8.1f   (%.2fx)\n' "$launcher_rom" "$(echo "$launcher_rom / $bare" | bc -l)"

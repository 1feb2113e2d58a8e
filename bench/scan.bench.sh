#!/usr/bin/env bash
# `--scan` over a synthetic tree of 200,000 entries beside `find` with the
# same depth limit and size filter.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/home"
python3 - "$home" <<'PY'
import os, sys, random
home = sys.argv[1]
random.seed(5)
root = os.path.join(home, "stuff")
entries = 0
# Wide folders with files of assorted sizes, some chains deeper than the
# depth limit, and decoys of exactly the ROM and BIOS sizes.
def mk(path):
    global entries
    os.makedirs(path, exist_ok=True); entries += 1
for a in range(40):
    for b in range(25):
        d = os.path.join(root, f"a{a}", f"b{b}")
        mk(d)
        for f in range(200):
            size = random.choice([0, 10, 100, 1000, 5000, 20000])
            with open(os.path.join(d, f"f{f}.dat"), "wb") as fh:
                fh.truncate(size)
            entries += 1
deep = os.path.join(root, "deep")
for i in range(9):
    deep = os.path.join(deep, f"d{i}")
    mk(deep)
    with open(os.path.join(deep, "x.bin"), "wb") as fh: fh.truncate(16384)
for i in range(3):
    with open(os.path.join(root, f"decoy{i}.gba"), "wb") as fh: fh.truncate(32 << 20)
    with open(os.path.join(root, f"decoy{i}.bios"), "wb") as fh: fh.truncate(16384)
print("entries:", entries + 6)
PY
builder="$build/builder/ThornvaleBuilder-synthetic"
export HOME="$home" THV_BUILDER_DATA="$work/data"
unset USER
# find: roots and depths as the search uses them (files down to five levels).
hyperfine -N -i --warmup 2 --runs 10 \
  -n builder "$builder --scan" \
  -n find "find $home -maxdepth 6 -type f ( -size 16384c -o -size 33554432c )"

#!/usr/bin/env bash
# The release package: dist/Thornvale-<version>-linux-<arch>.tar.gz, one
# folder Thornvale/ with ThornvaleBuilder, the bundled sources, the compiler
# toolchain (scripts/package-toolchain.sh), a README, the icon and the
# desktop-entry installer. The same commit and Debian packages give the same
# bytes.
#
#   bash scripts/package.sh [--synthetic] [--out DIR] [--deb-cache DIR] [--build-dir DIR] [CMAKE_ARGS...]
#   bash scripts/package.sh --builder FILE --version V [--synthetic] [--out DIR] [--deb-cache DIR] [--no-gzip]
#
# Without --builder: a clean release build in build-package/ (or
# --build-dir DIR; the version is the CMake project's), e.g.
# -DTHV_ROM_SHA1=<digest> for the release ROM.
# --synthetic  package the builder that accepts the synthetic demo ROM and
#              BIOS (tests, demos); the archive is named ...-synthetic-...
#              and its README says so.
# --builder    package this already built builder instead of building one
#              (the tests reuse their build tree this way).
# --out DIR    where the archive goes (default dist/).
# --deb-cache DIR  where the toolchain's Debian packages are downloaded to
#              and reused from (default build-debs/).
# --no-gzip    write the plain .tar (what gzip -9 -n packs, byte for byte):
#              a second build compared with a first one skips the slow
#              compression.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
root=$thv_root

synthetic=0 gzip=1 builder= version= out="$root/dist" deb_cache="$root/build-debs" build="$root/build-package"
cmake_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --synthetic) synthetic=1 ;;
    --no-gzip) gzip=0 ;;
    --builder) builder=${2:?--builder needs a file}; shift ;;
    --version) version=${2:?--version needs a value}; shift ;;
    --out) out=${2:?--out needs a folder}; shift ;;
    --deb-cache) deb_cache=${2:?--deb-cache needs a folder}; shift ;;
    --build-dir) build=${2:?--build-dir needs a folder}; shift ;;
    -D*) cmake_args+=("$1") ;;
    -h|--help) thv_usage; exit 0 ;;
    *) echo "package.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done
abs() { case "$1" in /*|'') printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
out=$(abs "$out") builder=$(abs "$builder") deb_cache=$(abs "$deb_cache") build=$(abs "$build")
target=ThornvaleBuilder
[ "$synthetic" = 1 ] && target=ThornvaleBuilder-synthetic

if [ -z "$builder" ]; then
  [ -z "$version" ] || { echo "package.sh: --version goes with --builder" >&2; exit 2; }
  rm -rf "$build"
  # Source paths mapped away, so the binary does not depend on where the
  # checkout lies. Warnings stay warnings: GCC 12 at -O3 reports false
  # ones (-Wrestrict in std::string) that the -O2 test builds do not.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTHV_BUILD_TESTS=OFF -DTHV_BUILD_BENCH=OFF -DTHV_BUILD_FUZZ=OFF -DTHV_STATIC_STB=ON \
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=$root/=" "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$root/=" \
    "${cmake_args[@]}" >/dev/null
  cmake --build "$build" --target "$target"
  builder="$build/builder/$target"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
else
  [ ${#cmake_args[@]} -eq 0 ] || { echo "package.sh: cmake options need a build, not --builder" >&2; exit 2; }
  [ -n "$version" ] || { echo "package.sh: --builder needs --version" >&2; exit 2; }
  [ -x "$builder" ] || { echo "package.sh: not a program: $builder" >&2; exit 1; }
fi

flavour=
[ "$synthetic" = 1 ] && flavour=-synthetic
name="Thornvale-$version$flavour-linux-$(uname -m)"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
top="$stage/Thornvale"
mkdir -p "$top/sources"

# The committed stand-in sources; without git, the folder minus build output.
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- stand_in
else
  find stand_in -type f ! -path 'stand_in/build/*' ! -path 'stand_in/generated/*' \
    ! -path 'stand_in/generated_bios/*' -print0
fi | while IFS= read -r -d '' f; do
  [ -f "$f" ] || continue  # deleted but not yet committed
  install -D -m 0644 "$f" "$top/sources/${f#stand_in/}"
done

install -m 0755 -s "$builder" "$top/ThornvaleBuilder"
bash "$root/scripts/package-toolchain.sh" "$top/toolchain" "$deb_cache"
install -m 0755 package/install-desktop-entry.sh "$top/install-desktop-entry.sh"
install -m 0644 package/thornvale.svg "$top/thornvale.svg"
{
  if [ "$synthetic" = 1 ]; then
    echo "TEST PACKAGE: this ThornvaleBuilder accepts only the synthetic demo ROM"
    echo "and BIOS that thv_gen_assets writes, not the real game."
    echo
  fi
  sed "s/@VERSION@/$version/g" package/README.txt
} >"$top/README.txt"
chmod 0644 "$top/README.txt"
find "$top" -type d -exec chmod 0755 {} +

# Fixed order, owners and times; gzip without a name or a time.
mtime=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || true)}
mtime=${mtime:-0}
mkdir -p "$out"
archive="$out/$name.tar"
compress=(gzip -9 -n)
if [ "$gzip" = 1 ]; then archive+=.gz; else compress=(cat); fi
tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$mtime" \
  -C "$stage" -cf - Thornvale | "${compress[@]}" >"$archive.part"
mv -f "$archive.part" "$archive"
echo "$archive"

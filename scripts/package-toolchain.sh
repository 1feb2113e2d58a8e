#!/usr/bin/env bash
# The release package's toolchain/ folder: GCC 12 (C and C++), binutils,
# CMake and Ninja with the C library, kernel and C++ runtime development files
# they build and link against, all from Debian 12's own packages
# (apt-get download + dpkg-deb -x), made to work from any folder:
#
#   bash scripts/package-toolchain.sh DEST DEB_CACHE
#
# DEST       the folder to create (the package's Thornvale/toolchain)
# DEB_CACHE  where the downloaded .deb files are kept; a package already
#            there is not downloaded again
#
# Layout: DEST is a sysroot (usr/include, usr/lib, lib, lib64 as the packages
# install them). The builder puts DEST/bin first on PATH and sets CC=gcc,
# CXX=g++; there gcc, g++, cc and c++ are small scripts that start GCC's own
# driver with --sysroot=DEST, so headers, start files and the C library's
# linker scripts resolve inside DEST. GCC finds cc1plus, as and ld
# relative to itself and CMake its modules relative to itself. The shared
# libraries the tools load (except the C library itself, which is the host's)
# lie in DEST/runtime and are found through $ORIGIN-relative run paths, so
# the sysroot's glibc is linked against but never loaded.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
case "${1:-}" in -h|--help) thv_usage; exit 0 ;; esac

dest=${1:?usage: package-toolchain.sh DEST DEB_CACHE}
cache=${2:?usage: package-toolchain.sh DEST DEB_CACHE}
command -v patchelf >/dev/null || { echo "package-toolchain.sh: needs patchelf (bash scripts/install-deps.sh)" >&2; exit 1; }

# Unpacked into the sysroot as they are.
sysroot_packages=(
  gcc-12 g++-12 cpp-12 libgcc-12-dev libstdc++-12-dev
  libc6 libc6-dev linux-libc-dev libgcc-s1 libstdc++6
  binutils-x86-64-linux-gnu cmake cmake-data ninja-build)
# Only their shared libraries are taken, into runtime/.
runtime_packages=(
  libisl23 libmpc3 libmpfr6 libgmp10 zlib1g libzstd1                  # cc1, cc1plus
  libbinutils libctf0 libctf-nobfd0 libjansson4                      # as, ld
  libarchive13 libacl1 libnettle8 liblzma5 liblz4-1 libbz2-1.0        # cmake
  libxml2 libicu72 libcurl4 libnghttp2-14 libidn2-0 libunistring2 librtmp1
  libgnutls30 libhogweed6 libp11-kit0 libffi8 libtasn1-6 libssh2-1 libpsl5
  libssl3 libgssapi-krb5-2 libkrb5-3 libk5crypto3 libcom-err2 libkrb5support0
  libkeyutils1 libldap-2.5-0 libsasl2-2 libbrotli1 libjsoncpp25 librhash0 libuv1)
# The C library's own shared objects: always the host's at run time.
glibc_sonames=" ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libmvec.so.1 libdl.so.2 libpthread.so.0 librt.so.1
  libresolv.so.2 libutil.so.1 libanl.so.1 "

# --- the .deb files -----------------------------------------------------------
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
deb_of() { compgen -G "$cache/${1}_*.deb" | sort -V | tail -n 1; }
missing=()
for p in "${sysroot_packages[@]}" "${runtime_packages[@]}"; do
  [ -n "$(deb_of "$p")" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "package-toolchain.sh: downloading ${#missing[@]} Debian packages into $cache" >&2
  dl=$(mktemp -d "$cache/.download.XXXXXX")
  # As root, apt's download user cannot write into a private folder.
  chmod 0755 "$dl"
  if ! (cd "$dl" && apt-get download -q "${missing[@]}" >&2); then
    rm -rf "$dl"
    echo "package-toolchain.sh: apt-get download failed (is apt's package list current? apt-get update)" >&2
    exit 1
  fi
  mv -f "$dl"/*.deb "$cache"/
  rm -rf "$dl"
fi
libc_version=$(dpkg-deb -f "$(deb_of libc6)" Version)
case "$libc_version" in
  2.36-*) ;;
  *) echo "package-toolchain.sh: the toolchain is Debian 12's (glibc 2.36), apt offers libc6 $libc_version" >&2
     exit 1 ;;
esac

# --- unpack -------------------------------------------------------------------
rm -rf "$dest"
mkdir -p "$dest/runtime"
dest=$(cd "$dest" && pwd)
for p in "${sysroot_packages[@]}"; do dpkg-deb -x "$(deb_of "$p")" "$dest"; done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for p in "${runtime_packages[@]}"; do dpkg-deb -x "$(deb_of "$p")" "$scratch"; done
for dir in "$scratch/lib/x86_64-linux-gnu" "$scratch/usr/lib/x86_64-linux-gnu"; do
  [ -d "$dir" ] || continue
  find "$dir" -maxdepth 1 -name 'lib*.so*' \( -type f -o -type l \) -exec mv -f {} "$dest/runtime/" \;
done
# The C++ runtime is both linked against (sysroot) and loaded by cmake and ninja.
ln -s ../usr/lib/x86_64-linux-gnu/libstdc++.so.6 "$dest/runtime/libstdc++.so.6"
ln -s ../lib/x86_64-linux-gnu/libgcc_s.so.1 "$dest/runtime/libgcc_s.so.1"

# Links that name absolute paths point inside the folder instead (before
# anything asks where a link leads: an absolute one would ask the host).
while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  case "$target" in /*) ;; *) continue ;; esac
  ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$dest$target")" "$link"
done < <(find "$dest" -type l -print0)

# --- leave out what a build never uses ----------------------------------------
gcclib="$dest/usr/lib/gcc/x86_64-linux-gnu/12"
rm -rf "$dest/etc" "$dest/usr/share/doc" "$dest/usr/share/man" "$dest/usr/share/info" \
  "$dest/usr/share/locale" "$dest/usr/share/lintian" "$dest/usr/share/bug" "$dest/usr/share/gdb" \
  "$dest/usr/share/gcc" "$dest/usr/share/bash-completion" "$dest/usr/share/emacs" "$dest/usr/share/vim" \
  "$dest/usr/share/aclocal" "$dest/usr/share/applications" "$dest/usr/share/icons" "$dest/usr/share/mime" \
  "$dest/usr/share/cmake-3.25/Help" "$dest/usr/share/cmake-3.25/include" \
  "$dest/usr/share/cmake-3.25/completions" "$dest/usr/share/cmake-3.25/editors" \
  "$dest/usr/lib/x86_64-linux-gnu/gconv" "$dest/usr/lib/x86_64-linux-gnu/audit" "$dest/usr/libexec"
(
  cd "$dest/usr/bin"
  # Link-time optimisation, coverage, the other binutils and CMake's test
  # and packaging drivers: the build runs none of them.
  rm -f ctest cpack ./*lto-dump* ./*gcov* x86_64-linux-gnu-{addr2line,c++filt,dwp,elfedit,gprof,gprofng*,ld.gold,gold,size,strings,objdump,gp-*}
  rm -f ./*-gcc-ar-* ./*-gcc-nm-* ./*-gcc-ranlib-* gcc-ar-* gcc-nm-* gcc-ranlib-*
)
(
  cd "$gcclib"
  rm -rf lto1 lto-dump lto-wrapper liblto_plugin.so g++-mapper-server plugin crtoffload*.o ./*.spec \
    lib{asan,hwasan,lsan,tsan,ubsan,gomp,itm,atomic,quadmath,cc1,objc,gfortran,backtrace}* libgcov.a
)
# Links that lead nowhere now (run-time libraries of other packages, files
# left out above), again until none is left: a link may lead to one just
# removed.
while [ -n "$(find "$dest" -xtype l -print -quit)" ]; do find "$dest" -xtype l -delete; done
find "$dest" -depth -type d -empty -delete

# --- relocatable ----------------------------------------------------------------
# bin/, the folder on PATH: the tools under their usual names.
mkdir "$dest/bin"
for tool in as ld ar ranlib nm objcopy readelf strip; do
  ln -s "../usr/bin/x86_64-linux-gnu-$tool" "$dest/bin/$tool"
done
ln -s ../usr/bin/ninja "$dest/bin/ninja"
# GCC looks for as and ld beside cc1 first, so a PATH without this folder
# still assembles and links with these.
ln -sfn ../../../../bin/x86_64-linux-gnu-as "$gcclib/as"
ln -sfn ../../../../bin/x86_64-linux-gnu-ld "$gcclib/ld"
# What these link carries its own C++ runtime: the recompiler they build runs
# on the host, whose libstdc++ may be older than GCC 12's, or Steam's. No LTO
# plugin: besides being unused, its path reaches ld through GCC's driver, which
# drops the backslashes of a folder name.
# CMake cannot run from, or with compilers in, a folder whose path holds a
# backslash (it takes it for a folder separator), a double quote (it writes
# the compiler's path into its own scripts unescaped) or a semicolon (a list
# separator to it). The compilers refuse such a place too, so the builder's
# compiler check fails first and the build log tells why.
refuse_place='case $here in *\\*|*\"*|*\;*)
  printf "%s\\n" "This toolchain cannot work in a folder whose path holds a backslash, a double quote or a semicolon, which CMake cannot take in a path: $here. Move the Thornvale folder to a folder without them." >&2
  exit 127 ;;
esac'
write_driver() {  # name real-driver [options...]
  local name=$1 real=$2
  shift 2
  cat >"$dest/bin/$name" <<EOF
#!/bin/sh
# $real with this folder's headers and libraries (the folder is a sysroot).
here=\$(cd -P -- "\$(dirname -- "\$0")/.." && pwd) || exit 127
$refuse_place
exec "\$here/usr/bin/$real" --sysroot="\$here"${*:+ $*} "\$@"
EOF
  chmod 0755 "$dest/bin/$name"
}
write_driver gcc x86_64-linux-gnu-gcc-12 -fno-use-linker-plugin -static-libgcc
write_driver g++ x86_64-linux-gnu-g++-12 -fno-use-linker-plugin -static-libgcc -static-libstdc++
write_driver cpp x86_64-linux-gnu-cpp-12
ln -s gcc "$dest/bin/cc"
ln -s g++ "$dest/bin/c++"
# CMake keeps the compiler's and Ninja's full paths in a build folder's
# cache: once this folder has moved, a folder configured from its old place
# names programs that are gone. A configure run (-B) on a cache another
# CMake wrote therefore starts afresh.
cat >"$dest/bin/cmake" <<EOF
#!/bin/sh
# CMake of this folder; configures afresh a build folder configured elsewhere.
here=\$(cd -P -- "\$(dirname -- "\$0")/.." && pwd) || exit 127
$refuse_place
EOF
cat >>"$dest/bin/cmake" <<'EOF'
cmake="$here/usr/bin/cmake"
build= prev=
for arg in "$@"; do
  case "$prev" in -B) build=$arg ;; esac
  case "$arg" in -B?*) build=${arg#-B} ;; esac
  prev=$arg
done
if [ -n "$build" ] && [ -f "$build/CMakeCache.txt" ] &&
   ! grep -qxF "CMAKE_COMMAND:INTERNAL=$cmake" "$build/CMakeCache.txt"; then
  exec "$cmake" --fresh "$@"
fi
exec "$cmake" "$@"
EOF
chmod 0755 "$dest/bin/cmake"

# Every program and library that needs more than the C library finds it in
# runtime/ relative to itself; a missing one fails the packaging here rather
# than on a player's machine. What no tool loads leaves runtime/ again.
is_elf() { [ -f "$1" ] && [ ! -L "$1" ] && [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }
queue=()
while IFS= read -r -d '' f; do is_elf "$f" && queue+=("$f"); done \
  < <(find "$dest/usr/bin" "$gcclib" -maxdepth 1 -type f ! -name '*.[ao]' -print0)
declare -A wanted=()
while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}
  queue=("${queue[@]:1}")
  needs_runtime=0
  for lib in $(patchelf --print-needed "$f"); do
    case "$glibc_sonames" in *" $lib "*) continue ;; esac
    [ -e "$dest/runtime/$lib" ] || { echo "package-toolchain.sh: ${f#"$dest"/} needs $lib, which no listed package provides" >&2; exit 1; }
    needs_runtime=1
    [ -z "${wanted[$lib]:-}" ] || continue
    wanted[$lib]=1
    real=$(realpath "$dest/runtime/$lib")
    wanted[${real##*/}]=1
    # The C++ runtime's copy is the sysroot's: the program's own run path serves it.
    [ "${real%/*}" = "$dest/runtime" ] && queue+=("$real")
  done
  if [ "$needs_runtime" = 1 ]; then
    rel=$(realpath -m --relative-to="${f%/*}" "$dest/runtime")
    if [ "$rel" = . ]; then rel='$ORIGIN'; else rel="\$ORIGIN/$rel"; fi
    # DT_RPATH, not DT_RUNPATH: it outranks LD_LIBRARY_PATH (Steam sets one)
    # and also serves the libraries' own dependencies.
    patchelf --force-rpath --set-rpath "$rel" "$f"
  fi
done
for f in "$dest"/runtime/*; do
  [ -n "${wanted[${f##*/}]:-}" ] || rm -f "$f"
done

# Fixed modes: programs 0755, everything else 0644.
find "$dest" -type d -exec chmod 0755 {} +
find "$dest" -type f -perm /u+x -exec chmod 0755 {} +
find "$dest" -type f ! -perm /u+x -exec chmod 0644 {} +

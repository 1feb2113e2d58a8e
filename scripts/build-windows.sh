#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64: ThornvaleBuilder.exe, the
# launcher library (libtesselui.a) and the unit tests. SDL2, Dear ImGui,
# GoogleTest and the stb parts come from Debian's own sources and are built
# once into BUILD/deps (a second run only rebuilds the project).
#   bash scripts/build-windows.sh [--build-dir DIR | DIR]   (default: build-windows)
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
root=$thv_root
build="$root/build-windows"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$(thv_abs "${2:?--build-dir needs a folder}"); shift 2 ;;
    -h|--help) thv_usage; exit 0 ;;
    -*) echo "build-windows.sh: unknown argument: $1" >&2; exit 2 ;;
    *) build=$(thv_abs "$1"); shift ;;
  esac
done
deps="$build/deps"
prefix="$deps/prefix"
toolchain="$root/cmake/toolchain-mingw64.cmake"
triple=x86_64-w64-mingw32
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

bash "$root/scripts/install-deps.sh" windows
mkdir -p "$deps/src" "$prefix/lib/pkgconfig" "$prefix/include"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# Debian source packages: needs a deb-src entry for the archive and suites
# apt already uses.
fetch_source() {  # package, glob of the unpacked folder
  local dir
  dir=$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -n1)
  if [ -z "$dir" ]; then
    if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
      echo "adding deb-src entries to apt's sources" >&2
      sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
        sed 's/^Types: deb$/Types: deb-src/' | "${as_root[@]}" tee /etc/apt/sources.list.d/thv-deb-src.sources >/dev/null
      if [ ! -s /etc/apt/sources.list.d/thv-deb-src.sources ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
          "${as_root[@]}" tee /etc/apt/sources.list.d/thv-deb-src.list >/dev/null
      fi
      "${as_root[@]}" apt-get update -qq
    fi
    (cd "$deps/src" && apt-get source -qq "$1" >/dev/null)
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$2" | head -n1)
  fi
  echo "$dir"
}

# SDL2, static: the programs need no SDL2.dll beside them.
if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  sdl_src=$(fetch_source libsdl2 'libsdl2-2*')
  cmake -S "$sdl_src" -B "$deps/sdl2-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF >/dev/null
  cmake --build "$deps/sdl2-build"
  cmake --install "$deps/sdl2-build" >/dev/null
fi

# Dear ImGui core (the back ends are compiled by the project itself).
if [ ! -f "$prefix/include/imgui/imgui_stdlib.h" ]; then
  imgui_src=$(fetch_source imgui 'imgui-*')
  mkdir -p "$deps/imgui-build" "$prefix/include/imgui/backends" "$prefix/share/imgui/backends"
  objs=()
  # The same parts as Debian's libimgui.a: the core and the std::string
  # helpers.
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo misc/cpp/imgui_stdlib; do
    o="$deps/imgui-build/$(basename "$f").o"
    "${triple}-g++-posix" -O2 -std=c++17 -I"$imgui_src" -c "$imgui_src/$f.cpp" -o "$o"
    objs+=("$o")
  done
  rm -f "$prefix/lib/libimgui.a"
  "${triple}-ar" rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$imgui_src"/im*.h "$imgui_src"/misc/cpp/imgui_stdlib.h "$prefix/include/imgui/"
  for b in imgui_impl_sdl imgui_impl_opengl3; do
    cp "$imgui_src/backends/$b.cpp" "$prefix/share/imgui/backends/"
    cp "$imgui_src/backends/$b.h" "$prefix/include/imgui/backends/"
  done
  cp "$imgui_src"/backends/imgui_impl_opengl3_loader.h "$prefix/include/imgui/backends/" 2>/dev/null || true
  cp "$imgui_src"/backends/imgui_impl_opengl3_loader.h "$prefix/share/imgui/backends/" 2>/dev/null || true
fi

# stb: Debian's headers (libstb-dev) with their implementations compiled for
# Windows, opening files by UTF-8 names like the rest of the program.
if [ ! -f "$prefix/lib/libstb.a" ] || ! grep -qs STBI_WINDOWS_UTF8 "$deps/stb-build/stb.c"; then
  mkdir -p "$prefix/include/stb" "$deps/stb-build"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
  printf '#define STBI_WINDOWS_UTF8\n#define STBIW_WINDOWS_UTF8\n#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    >"$deps/stb-build/stb.c"
  "${triple}-gcc-posix" -O2 -I"$prefix/include/stb" -c "$deps/stb-build/stb.c" -o "$deps/stb-build/stb.o"
  "${triple}-ar" rcs "$prefix/lib/libstb.a" "$deps/stb-build/stb.o"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<PC
prefix=$prefix
Name: stb
Description: stb image parts, cross-built from Debian's headers
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb -I\${prefix}/include
PC
fi

# Written on every run (cheap), so a changed description reaches an old
# cache. Like Debian's, it requires stb.
cat >"$prefix/lib/pkgconfig/imgui.pc" <<PC
prefix=$prefix
Name: imgui
Description: Dear ImGui, cross-built from Debian's source package
Version: 1.86
Requires: stb
Libs: -L\${prefix}/lib -limgui
Cflags: -I\${prefix}/include/imgui
PC

# GoogleTest from /usr/src/googletest (package googletest).
if [ ! -f "$prefix/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$deps/gtest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}" >/dev/null
  cmake --build "$deps/gtest-build"
  cmake --install "$deps/gtest-build" >/dev/null
fi

# The project.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTHV_WIN_DEPS="$prefix" \
  -DTHV_WERROR=ON "${launcher[@]}" \
  -DTHV_IMGUI_BACKEND_SOURCES="$prefix/share/imgui/backends" \
  -DTHV_IMGUI_BACKEND_HEADERS="$prefix/include/imgui/backends" >/dev/null
cmake --build "$build"
echo "Windows build in $build: ThornvaleBuilder.exe, launcher/libtesselui.a, tests (scripts/test-windows.sh)"

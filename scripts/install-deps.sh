#!/usr/bin/env bash
# Installs the Debian packages the project needs; apt-get runs only when
# something is missing.
#   bash scripts/install-deps.sh [GROUP...]
# Groups: demo (building and running the builder: scripts/demo.sh), test
# (the test suite and the release package's toolchain), bench, fuzz,
# sanitize, windows. No group installs demo and test; "demo" alone installs
# only the demo's; any other group comes with demo and test.
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"

demo=(g++ cmake ninja-build pkg-config
      libsdl2-dev libimgui-dev libstb-dev libgl-dev libminizip-dev)
test=(git libgtest-dev libgmock-dev
      xvfb xauth xdotool zenity desktop-file-utils libglib2.0-bin nlohmann-json3-dev
      fonts-lato fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji libfreetype-dev
      patchelf)  # the release package's toolchain (scripts/package-toolchain.sh)
bench=(libbenchmark-dev libssl-dev openssl zlib1g-dev hyperfine)
fuzz=(clang-14 libclang-rt-14-dev)
sanitize=("${fuzz[@]}")
# Cross build for Windows and its test run: MinGW-w64 with C++ threads, Wine,
# GoogleTest sources, and dpkg-dev for apt-get source (SDL2, Dear ImGui).
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 googletest dpkg-dev)

want=("${demo[@]}")
[ "$*" = demo ] || want+=("${test[@]}")
for group in "$@"; do
  case "$group" in
    demo|test) ;;
    bench) want+=("${bench[@]}") ;;
    fuzz) want+=("${fuzz[@]}") ;;
    sanitize) want+=("${sanitize[@]}") ;;
    windows) want+=("${windows[@]}") ;;
    -h|--help) thv_usage; exit 0 ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

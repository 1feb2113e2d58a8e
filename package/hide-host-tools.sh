#!/bin/sh
# Runs a command on this machine as it would be without compilers: inside a
# private mount namespace the host's compilers, linkers, binutils, CMake,
# Ninja and C/C++ development files are covered, and nothing outside the
# namespace changes. Needs root (unshare -m).
#
#   sh package/hide-host-tools.sh COMMAND [ARGS...]
#
# Exit status 125 with a message on standard error when the namespace cannot
# be made; otherwise the command's own status.
set -eu
if [ "${THV_HIDDEN_HOST_TOOLS:-}" != 1 ]; then
  unshare --mount --propagation private true 2>/dev/null || {
    echo "hide-host-tools: cannot create a private mount namespace (needs root and unshare -m)" >&2
    exit 125
  }
  THV_HIDDEN_HOST_TOOLS=1 exec unshare --mount --propagation private sh "$0" "$@"
fi
unset THV_HIDDEN_HOST_TOOLS

empty=$(mktemp -d)
cover_dir() { [ -d "$1" ] && mount --bind "$empty" "$1"; return 0; }
# A programme covered by /dev/null is no longer an executable file: the shell
# and execvp pass over it as if it were not there.
cover_file() { [ -e "$1" ] && mount --bind /dev/null "$1"; return 0; }

for dir in /usr/bin /usr/local/bin /usr/sbin /usr/local/sbin; do
  [ -d "$dir" ] || continue
  for f in "$dir"/cc "$dir"/c++ "$dir"/c89* "$dir"/c99* "$dir"/cpp* "$dir"/gcc* "$dir"/g++* \
           "$dir"/clang* "$dir"/*-linux-gnu-* "$dir"/*-mingw32-* "$dir"/as "$dir"/ld "$dir"/ld.bfd "$dir"/ld.gold "$dir"/ld.lld \
           "$dir"/lld* "$dir"/ar "$dir"/ranlib "$dir"/nm "$dir"/objcopy "$dir"/objdump "$dir"/strip \
           "$dir"/readelf "$dir"/cmake "$dir"/ctest "$dir"/cpack "$dir"/ninja "$dir"/tcc "$dir"/ccache; do
    cover_file "$f"
  done
done
cover_dir /usr/include
cover_dir /usr/local/include
cover_dir /usr/lib/gcc
cover_dir /usr/libexec/gcc
cover_dir /usr/lib/gcc-cross
for dir in /usr/lib/llvm-* /usr/share/cmake-* /usr/share/cmake; do cover_dir "$dir"; done
# The C library's start files and linker scripts.
for f in /usr/lib/x86_64-linux-gnu/*crt*.o /usr/lib/x86_64-linux-gnu/libc.so /usr/lib/x86_64-linux-gnu/libc.a \
         /usr/lib/x86_64-linux-gnu/libc_nonshared.a /usr/lib/x86_64-linux-gnu/libm.so \
         /usr/lib/x86_64-linux-gnu/libm.a /usr/lib/x86_64-linux-gnu/libstdc++.so; do
  cover_file "$f"
done
rmdir "$empty" 2>/dev/null || true
exec "$@"

# Shared by the scripts in this folder (sourced, not run):
#   thv_root                  the repository root
#   thv_usage                 prints the calling script's leading comment (--help)
#   thv_configure DIR ARGS    CMake with Ninja into DIR, ccache when
#                             installed; ARGS go to cmake
#   thv_xvfb CMD...           runs CMD under a fresh Xvfb with software OpenGL
# shellcheck shell=bash

thv_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The comment block under the script's first line, without its '#'.
thv_usage() {
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
}

# A folder given relative to where the script was started, made absolute.
thv_abs() { realpath -m -- "$1"; }

thv_configure() {  # build-folder [cmake arguments...]
  local dir=$1
  shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$thv_root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# Window tests need an X server with OpenGL; one Xvfb per call.
thv_xvfb() {
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1920x1080x24' "$@"
}

#!/usr/bin/env bash
# Fresh machine to test results: install, build, run every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
# Window tests need an X server; one Xvfb serves the whole run.
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s '-screen 0 1920x1080x24' ctest --output-on-failure -j2 --timeout 600

#!/usr/bin/env bash
# Builds everything and runs the whole test suite, under Xvfb when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/tools/build.sh"
cd "$build"
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure -j "$(nproc)"
else
  xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j "$(nproc)"
fi

#!/usr/bin/env bash
# Remakes the reference images in tests/references/ from the current programs (all of them, or
# the tests matching a CTest regular expression, e.g. "Nuvaro"). Look at every image it changed
# (git status) before committing it, and measure its tolerances again (tools/reference_spread.sh,
# docs/renderers.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/tools/build.sh"
cd "$build"
filter=(-L e2e)
[ $# -gt 0 ] && filter=(-R "$1")
run=(env UPDATE_REFERENCES=1 ctest "${filter[@]}" -j "$(nproc)")
if [ -n "${DISPLAY:-}" ]; then "${run[@]}"; else xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "${run[@]}"; fi
git -C "$root" status --short tests/references

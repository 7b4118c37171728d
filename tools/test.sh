#!/usr/bin/env bash
# Builds everything and runs the whole test suite, under Xvfb when there is no display; then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the suite there
# too, the programs included (SANITIZE=0 skips that second build). TEST_JOBS sets how many
# tests run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

run_ctest() {
  if [ -n "${DISPLAY:-}" ]; then
    ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" "$@"
  else
    xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" "$@"
  fi
}

BUILD_DIR=$build "$root/tools/build.sh"
(cd "$build" && run_ctest)

if [ "${SANITIZE:-1}" != 0 ]; then
  sanitize_build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
  BUILD_DIR=$sanitize_build CMAKE_ARGS="-DDEMOS_SANITIZE=ON -DDEMOS_BUILD_BENCHMARKS=OFF" \
    "$root/tools/build.sh"
  (cd "$sanitize_build" && run_ctest)
fi

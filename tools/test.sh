#!/usr/bin/env bash
# Builds everything and runs the whole test suite, under Xvfb when there is no display; then
# makes the sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs the
# suite there too, the programs included (SANITIZE=0 skips that second build). The two runs
# cover both SDL 1.2 libraries the programs support: the first the classic one, the second the
# layer over SDL 2 (Debian's libsdl1.2-compat, which current distributions ship in its place).
# TEST_JOBS sets how many tests run at once (default: one per core).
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

# Each run names its library (DEMOS_SDL_LIBRARY), and a test checks that the programs load it.
BUILD_DIR=$build "$root/tools/build.sh"
classic=$("$root/tools/sdl_library.sh" classic)
echo "Tests on SDL 1.2: $classic"
(cd "$build" && DEMOS_SDL_LIBRARY=$classic run_ctest)

if [ "${SANITIZE:-1}" != 0 ]; then
  sanitize_build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
  SANITIZE_BUILD_DIR=$sanitize_build "$root/tools/build.sh" --sanitize
  compat=$("$root/tools/sdl_library.sh" compat)
  echo "Tests on SDL 1.2: $compat"
  (cd "$sanitize_build" &&
   DEMOS_SDL_LIBRARY=$compat LD_LIBRARY_PATH=$(dirname "$compat")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} run_ctest)
fi

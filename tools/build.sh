#!/usr/bin/env bash
# Installs what is missing, configures and builds. Extra arguments go to the build step
# (for example --target nuvaro). BUILD_DIR picks another build folder.
#   tools/build.sh --sanitize [ARGS...]
# makes the sanitizer build instead: clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# no benchmarks, in build-sanitize/ (SANITIZE_BUILD_DIR picks another folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = --sanitize ]; then
  shift
  build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
  configure+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDEMOS_SANITIZE=ON
              -DDEMOS_BUILD_BENCHMARKS=OFF)
  # A folder configured by another compiler (the sanitizer build was g++'s once) starts afresh.
  if [ -f "$build/CMakeCache.txt" ] &&
     ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
else
  build=${BUILD_DIR:-$root/build}
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${configure[@]}" ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build" -j "$(nproc)" "$@"

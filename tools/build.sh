#!/usr/bin/env bash
# Installs what is missing, configures and builds. Extra arguments go to the build step
# (for example --target nuvaro). BUILD_DIR picks another build folder.
#   tools/build.sh --sanitize [ARGS...]
# makes the sanitizer build instead: clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# no benchmarks, in build-sanitize/ (SANITIZE_BUILD_DIR picks another folder).
#   tools/build.sh --sanitize --syntax-only
# only checks that build's code: every file compiled without its code made (-fsyntax-only), for
# the compiler's errors and warnings in a third of the time, nothing linked. BUILD_JOBS sets
# how many compilers run at once (default: one per core). Each step's output goes to a log in the
# build folder; standard error shows how far it has got, and a failing step its log's last lines.
#   tools/build.sh --run-set [ARGS...]
# installs only what building and running a program needs (tools/run.sh's weight); a folder it
# configures has no tests or benchmarks, until a build without --run-set adds them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/progress.sh"
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = --run-set ]; then
  shift
  "$root/tools/setup.sh" --run
  configure+=(-DDEMOS_BUILD_TESTS=OFF -DDEMOS_BUILD_BENCHMARKS=OFF)
else
  "$root/tools/setup.sh"
  configure+=(-DDEMOS_BUILD_TESTS=ON -DDEMOS_BUILD_BENCHMARKS=ON)
fi
syntax_only=
if [ "${1:-}" = --sanitize ]; then
  shift
  if [ "${1:-}" = --syntax-only ]; then
    shift
    syntax_only=1
    configure+=(-DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  fi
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
# A folder the run command configured gets the tests and benchmarks once they are installed.
if [ -f "$build/CMakeCache.txt" ] && [[ " ${configure[*]} " == *" -DDEMOS_BUILD_TESTS=ON "* ]] &&
   grep -q '^DEMOS_BUILD_TESTS:BOOL=OFF$' "$build/CMakeCache.txt"; then
  progress_run "configure in $(basename "$build")/ with the tests" "$build/configure.log" \
    cmake -S "$root" -B "$build" "${configure[@]}" ${CMAKE_ARGS:-}
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  progress_run "configure in $(basename "$build")/" "$build/configure.log" \
    cmake -S "$root" -B "$build" "${configure[@]}" ${CMAKE_ARGS:-}
fi
if [ -n "$syntax_only" ]; then
  # A folder configured before without the database gets it now.
  [ -f "$build/compile_commands.json" ] || cmake "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >>"$build/configure.log"
  cmake -DDATABASE="$build/compile_commands.json" -DOUTPUT="$build/syntax_commands.txt" \
    -P "$root/tools/syntax_check.cmake"
  progress_run "syntax check in $(basename "$build")/" "$build/build.log" \
    xargs -a "$build/syntax_commands.txt" -d '\n' -P "${BUILD_JOBS:-$(nproc)}" -I{} bash -c {}
else
  # Silent when there was nothing to build.
  progress_run --status progress_build_status --quiet-unless '(Building|Linking) ' \
    "build in $(basename "$build")/${*:+ ($*)}" "$build/build.log" \
    cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}" "$@"
fi
# The code builds without a warning on every compiler the set-up installs; CI holds to that.
if grep -q 'warning:' "$build/build.log"; then
  grep -A3 'warning:' "$build/build.log" | head -n 40 >&2
  echo "build in $(basename "$build")/: compiler warnings (all of them in $build/build.log)" >&2
  if [ "${CI:-}" = true ]; then exit 1; fi
fi

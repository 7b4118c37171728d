#!/usr/bin/env bash
# Builds everything and runs the whole test suite, under Xvfb when there is no display; then
# makes the sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs the
# suite there too, the programs included (SANITIZE=0 skips that second build). The two runs
# cover both SDL 1.2 libraries the programs support: the first the classic one, the second the
# layer over SDL 2 (Debian's libsdl1.2-compat, which current distributions ship in its place).
# TEST_JOBS sets how many tests run at once (default: one per core).
# Each run prints a short report (test_report); CTest's whole output goes to test.log in the
# build folder, and on CI (CI=true) it is printed too when a run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
source "$root/tools/progress.sh"

# A run's report: one line per test group (CTest label) with its count and time, the skipped
# tests with their reasons, the failures with their messages, CTest's own count and the log.
test_report() {
  local log=$1 results=$2
  echo "By group (seconds summed over the tests, which run side by side):"
  sed -n '/^Label Time Summary:/,/^$/p' "$log" |
    sed -n 's/^\([^ ]*\) *= *\([0-9.]*\) sec\*proc (\([0-9]*\) tests*)$/\1 \3 \2/p' |
    while read -r label count seconds; do
      printf '  %-6s %5d test%s %8.1f s\n' "$label" "$count" "$([ "$count" = 1 ] || echo s)" "$seconds"
    done
  [ -f "$results" ] && awk -f "$root/tools/test_report.awk" "$results"
  grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || echo "CTest gave no summary"
  echo "Whole log: $log"
}

# A count of the tests CTest has finished, from its output.
tests_finished() {
  grep -o '^ *[0-9]*/[0-9]* Test' "$1" | tail -n 1 | tr -d ' ' | sed 's|/| of |; s/Test$/ tests finished/'
}

run_ctest() {
  local log=$PWD/test.log results=$PWD/test-results.xml status=0
  local run=(ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" --output-junit "$results" "$@")
  [ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "${run[@]}")
  rm -f "$results"
  progress_run --status tests_finished --own-report "tests" "$log" "${run[@]}" || status=$?
  test_report "$log" "$results"
  if [ "$status" -ne 0 ] && [ "${CI:-}" = true ]; then
    echo "--- the whole log, $log:"
    cat "$log"
  fi
  return "$status"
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

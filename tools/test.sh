#!/usr/bin/env bash
# Builds everything and runs the whole test suite, under Xvfb when there is no display; then
# makes the sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs the
# suite there too, the programs included (SANITIZE=0 skips that second build). The two runs
# cover the oldest and the newest SDL stack the machine has (tools/sdl_library.sh): on Debian 12
# the classic SDL 1.2, then the layer over SDL 2; on Debian 13, which has no classic library,
# the layer over SDL 2, then the layer over the SDL 2 interface over SDL 3. Both runs are made
# even when the first fails; the command fails if either did.
# TEST_STACK=STACK makes one run instead, the g++ build's on that stack (classic, sdl2, sdl3);
# the sanitizer build's compiler then only checks the code, for its warnings (build.sh
# --syntax-only), and no suite runs there.
# TEST_JOBS sets how many tests run at once (default: one per core).
# Each run prints a short report (test_report); CTest's whole output goes to test.log in the
# build folder, and on CI (CI=true) it is printed too when a run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
source "$root/tools/progress.sh"

# A run's report: one line per test group (CTest label) with its count and the tests' times
# summed, the skipped tests with their reasons, the failures with their causes, CTest's own
# count, the run's wall time and the log.
test_report() {
  local log=$1 results=$2 seconds=$3
  echo "By group (each test's time summed: the tests run side by side):"
  sed -n '/^Label Time Summary:/,/^$/p' "$log" |
    sed -n 's/^\([^ ]*\) *= *\([0-9.]*\) sec\*proc (\([0-9]*\) tests*)$/\1 \3 \2/p' |
    while read -r label count seconds; do
      printf '  %-6s %5d test%s %8.1f s summed\n' "$label" "$count" "$([ "$count" = 1 ] || echo s)" "$seconds"
    done
  [ -f "$results" ] && awk -f "$root/tools/test_report.awk" "$results"
  grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || echo "CTest gave no summary"
  echo "Wall time: $((seconds / 60)) min $((seconds % 60)) s"
  echo "Whole log: $log"
}

# A count of the tests CTest has finished, from its output.
tests_finished() {
  grep -o '^ *[0-9]*/[0-9]* Test' "$1" | tail -n 1 | tr -d ' ' | sed 's|/| of |; s/Test$/ tests finished/'
}

run_ctest() {
  local log=$PWD/test.log results=$PWD/test-results.xml status=0
  # A test runs beside one per core already: Mesa's software renderer drawing with one thread
  # of its own spends less on waking others (mirrabel's frames, 2 at a time on 2 cores: 10%).
  export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
  # The results keep what each test printed, passed ones too (a hung first run's thread stacks),
  # where ctest would cut it at 1 KB.
  local run=(ctest --output-on-failure -j "${TEST_JOBS:-$(nproc)}" --output-junit "$results"
             --test-output-size-passed 65536 --test-output-size-failed 262144 "$@")
  [ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "${run[@]}")
  rm -f "$results"
  local start=$SECONDS
  progress_run --status tests_finished --own-report "tests" "$log" "${run[@]}" || status=$?
  test_report "$log" "$results" $((SECONDS - start))
  if [ "$status" -ne 0 ] && [ "${CI:-}" = true ]; then
    echo "--- the whole log, $log:"
    cat "$log"
  fi
  return "$status"
}

stack_folders() { "$root/tools/sdl_library.sh" "$1" 2>/dev/null; }

# Each run names its stack (DEMOS_SDL_STACK), and a test checks that the programs run on it.
run_on_stack() {
  local build_folder=$1 stack=$2
  (
    folders=$(stack_folders "$stack")
    export DEMOS_SDL_STACK=$stack LD_LIBRARY_PATH=$folders${LD_LIBRARY_PATH:+${folders:+:}$LD_LIBRARY_PATH}
    versions=$("$build/bin/sdl_stack")
    echo "Tests of $(basename "$build_folder")/ on the $stack stack, SDL ${versions#* }${folders:+ (LD_LIBRARY_PATH=$folders)}"
    cd "$build_folder" && run_ctest
  )
}

BUILD_DIR=$build "$root/tools/build.sh"
stacks=()
for stack in ${TEST_STACK:-classic sdl2 sdl3}; do
  stack_folders "$stack" >/dev/null && stacks+=("$stack")
done
if [ ${#stacks[@]} -eq 0 ]; then
  echo "$0: no SDL stack ${TEST_STACK:-the programs run on} here (tools/sdl_library.sh finds none)" >&2
  exit 1
fi
failed=0
run_on_stack "$build" "${stacks[0]}" || failed=1

if [ "${SANITIZE:-1}" != 0 ]; then
  sanitize_build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
  if [ -z "${TEST_STACK:-}" ]; then
    SANITIZE_BUILD_DIR=$sanitize_build "$root/tools/build.sh" --sanitize
    run_on_stack "$sanitize_build" "${stacks[-1]}" || failed=1
  else
    SANITIZE_BUILD_DIR=$sanitize_build "$root/tools/build.sh" --sanitize --syntax-only
  fi
fi
exit $failed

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
# TEST_RENDERER=RENDERER... names the OpenGL implementations to run on, each a stack of its own
# (docs/renderers.md): llvmpipe (the default) runs the whole suite, zink (over Vulkan's lavapipe)
# and softpipe the reference tests alone, on the first SDL stack, after it. Each run names the
# renderer that answered and fails at once if it is not the one asked for.
#   tools/test.sh --renderer-environment RENDERER   prints the environment that selects it
# TEST_JOBS sets how many tests run at once (default: one per core).
# Each run prints a short report (test_report); CTest's whole output goes to test.log in the
# build folder, and on CI (CI=true) it is printed too when a run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

# Mesa's software stack picks its Gallium driver by name; zink needs it asked for in software.
renderer_environment() {
  case $1 in
    llvmpipe) echo "GALLIUM_DRIVER=llvmpipe" ;;
    zink | softpipe) echo "LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=$1" ;;
    *) echo "$0: no renderer $1 (llvmpipe, zink or softpipe)" >&2; return 1 ;;
  esac
}
if [ "${1:-}" = --renderer-environment ]; then
  renderer_environment "${2:-}"
  exit
fi
# The tests that compare frames with references, the broken passes among them, the start-up
# test that checks each program's renderer, and the GL tests of the filter kernels.
reference_tests='Reference|BrokenPass|Programs/Startup\.|FilterKernel|GaussianTest'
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
  [ -f "$results" ] && python3 "$root/tools/test_report.py" "$results"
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

# The renderer that answers here, from a window of its own ("RENDERER | VERSION"). xvfb-run -a
# can lose its display number to another X server starting at that moment, and the window then
# cannot open: so it tries three times.
answering_renderer() {
  for _ in 1 2 3; do
    if [ -n "${DISPLAY:-}" ]; then "$build/bin/gl_renderer" && return
    else xvfb-run -a -s "-screen 0 1600x1200x24" "$build/bin/gl_renderer" && return
    fi
  done
  return 1
}

# Each run names its stack (DEMOS_SDL_STACK) and renderer (DEMOS_RENDERER), and a test checks
# that the programs run on them. A renderer other than llvmpipe runs the reference tests alone.
run_on_stack() {
  local build_folder=$1 stack=$2 renderer=${3:-llvmpipe}
  (
    folders=$(stack_folders "$stack")
    export DEMOS_SDL_STACK=$stack LD_LIBRARY_PATH=$folders${LD_LIBRARY_PATH:+${folders:+:}$LD_LIBRARY_PATH}
    # shellcheck disable=SC2046
    export DEMOS_RENDERER=$renderer $(renderer_environment "$renderer")
    versions=$("$build/bin/sdl_stack")
    # Its messages (zink's about XDG_RUNTIME_DIR) matter only when the wrong one answers.
    messages=$(mktemp)
    answered=$(answering_renderer 2>"$messages") || answered="no OpenGL window"
    echo "Tests of $(basename "$build_folder")/ on the $stack stack, SDL ${versions#* }${folders:+ (LD_LIBRARY_PATH=$folders)}"
    echo "  on $renderer: OpenGL $answered"
    if [ "${answered%% *}" != "$renderer" ]; then
      cat "$messages" >&2
      rm -f "$messages"
      echo "$0: $renderer was asked for and $answered answered: no tests run on it" >&2
      exit 1
    fi
    rm -f "$messages"
    filter=()
    [ "$renderer" = llvmpipe ] || filter=(-R "$reference_tests")
    cd "$build_folder" && run_ctest "${filter[@]}"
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
renderers=(${TEST_RENDERER:-llvmpipe})
for renderer in "${renderers[@]}"; do
  renderer_environment "$renderer" >/dev/null || exit 1
done
failed=0
run_on_stack "$build" "${stacks[0]}" "${renderers[0]}" || failed=1
for renderer in "${renderers[@]:1}"; do
  run_on_stack "$build" "${stacks[0]}" "$renderer" || failed=1
done

if [ "${SANITIZE:-1}" != 0 ] && [[ " ${renderers[*]} " == *" llvmpipe "* ]]; then
  sanitize_build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
  if [ -z "${TEST_STACK:-}" ]; then
    SANITIZE_BUILD_DIR=$sanitize_build "$root/tools/build.sh" --sanitize
    run_on_stack "$sanitize_build" "${stacks[-1]}" || failed=1
  else
    SANITIZE_BUILD_DIR=$sanitize_build "$root/tools/build.sh" --sanitize --syntax-only
  fi
fi
exit $failed

#!/usr/bin/env bash
# Long random runs: each program (default every one the driver-script table knows) runs in the
# AddressSanitizer + UndefinedBehaviorSanitizer build under the test driver, takes a seeded
# random stream of events for FRAMES frames (default 3000), then its reset keys and Escape. It
# passes when it quits with status 0, prints nothing on standard error, and (where its keys can
# undo a stream) shows the picture of a run without the stream after the resets
# (tests/e2e/RandomRunTest.cpp, which the test suite runs with a short stream). Its frames and
# reports go to a folder of its own in out/random_run/, apart from the suite's, with the tests'
# log; standard error shows the program running and its frame. At the default 3000 frames a
# program takes from about 75 s (nuvaro) to several minutes (the 1280 x 800 ones) here.
#   tools/random_run.sh [--frames N] [--seed S] [NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/progress.sh"
frames=3000
seed=1
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    -*) echo "usage: $0 [--frames N] [--seed S] [NAME...]" >&2; exit 2 ;;
    *) programs+=("$1"); shift ;;
  esac
done

build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
for target in e2e_tests driver_script; do
  SANITIZE_BUILD_DIR=$build "$root/tools/build.sh" --sanitize --target "$target" >/dev/null
done
[ ${#programs[@]} -eq 0 ] && mapfile -t programs < <("$build/bin/driver_script" programs)

filter=""
for program in "${programs[@]}"; do
  filter+="${filter:+:}Programs/RandomRun.*/$program"
done
tests=("$build/tests/e2e_tests" "--gtest_filter=$filter")
cd "$root"
# Frames and reports of this run apart from the test suite's and from other runs of this tool.
mkdir -p "$root/out/random_run"
output=$(mktemp -d "$root/out/random_run/run.XXXXXX")
echo "Frames and reports: $output"
export RANDOM_RUN_FRAMES=$frames RANDOM_RUN_SEED=$seed ASAN_OPTIONS=detect_leaks=0
export DEMOS_TEST_OUTPUT_DIR=$output
[ -n "${DISPLAY:-}" ] || tests=(xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "${tests[@]}")
# The program running, from the tests' log, and its frame, from the driver's progress file
# (each program runs once with the stream and, where its resets restore the picture, once
# without).
export RANDOM_RUN_PROGRESS=$output/progress.txt
running() {
  local started
  started=$(grep -c '^\[ RUN      \]' "$1") || true
  echo "$(grep '^\[ RUN      \]' "$1" | tail -n 1 | sed 's|.*/||'):" \
       "$(cat "$RANDOM_RUN_PROGRESS" 2>/dev/null || echo starting) ($started of ${#programs[@]})"
}
progress_run --status running "random runs" "$output/tests.log" "${tests[@]}"
grep -E '^\[ +(OK|PASSED) +\]' "$output/tests.log" | sed "s/ ([0-9]* ms)//"

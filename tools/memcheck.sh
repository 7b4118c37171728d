#!/usr/bin/env bash
# Memory check: runs each program (default every one the driver-script table knows) under
# valgrind's memcheck, driven by the test driver through a fixed script: each of its keys alone
# and with shift (left shift held), the camera moved where it has one, F1 twice, then Escape.
# A program passes when it quits with status 0 and valgrind reports no invalid read or write, no
# use of uninitialised memory and no definite leak beyond what tools/memcheck.supp suppresses
# (Mesa, SDL, GLEW and the X libraries only, each with its reason). Logs go to out/memcheck/.
# Slow (about 2 minutes for all six here), so the programs run side by side; standard error shows
# how many have finished.
#   tools/memcheck.sh [NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/progress.sh"
build=${BUILD_DIR:-$root/build}

if [ -z "${DISPLAY:-}" ]; then
  "$root/tools/setup.sh"
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" "$@"
fi

BUILD_DIR=$build "$root/tools/build.sh" >/dev/null
programs=("$@")
[ ${#programs[@]} -eq 0 ] && mapfile -t programs < <("$build/bin/driver_script" programs)
out=$root/out/memcheck
mkdir -p "$out"

check() {
  local program=$1 start=$SECONDS status=0
  "$build/bin/driver_script" tour "$program" >"$out/$program.script"
  echo "report $out/$program.report" >>"$out/$program.script"
  echo "progress $out/$program.progress" >>"$out/$program.script"
  # llvmpipe draws on the calling thread (valgrind runs one thread at a time anyway), and it
  # writes machine code for the shaders while the program runs, which valgrind must notice.
  (cd "$root" && env LP_NUM_THREADS=0 LD_PRELOAD="$build/lib/libdemodriver.so" \
      DEMO_DRIVER_SCRIPT="$out/$program.script" \
      valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite --error-exitcode=100 --keep-debuginfo=yes \
        --smc-check=all-non-file --num-callers=40 --gen-suppressions=all --show-error-list=yes \
        --suppressions="$root/tools/memcheck.supp" \
        --log-file="$out/$program.log" "$build/bin/$program" \
        >"$out/$program.stdout" 2>"$out/$program.stderr") || status=$?
  echo $((SECONDS - start)) >"$out/$program.seconds"
  echo "$status" >"$out/$program.status"
}

# The first line of valgrind's log that matches, without its process prefix.
logged() {
  grep -h -m 1 "$1" "$2" | sed 's/^==[0-9]*== *//' || true
}

check_all() {
  local program jobs=()
  for program in "${programs[@]}"; do
    check "$program" &
    jobs+=($!)
  done
  # Its own jobs only: a bare wait would also wait for the progress line's watcher.
  wait "${jobs[@]}"
}

# The programs finished so far, and the frame each other one has reached.
finished() {
  local program done=0 running=()
  for program in "${programs[@]}"; do
    if [ -f "$out/$program.status" ]; then
      done=$((done + 1))
    else
      running+=("$program $(sed 's/^frame //; s/ of /\//' "$out/$program.progress" 2>/dev/null || echo starting)")
    fi
  done
  echo "$done of ${#programs[@]} programs finished${running:+; frames: $(IFS=,; echo "${running[*]}" | sed 's/,/, /g')}"
}

rm -f "$out"/*.status "$out"/*.progress
progress_run --status finished "memcheck" "$out/memcheck.log" check_all
failed=0
for program in "${programs[@]}"; do
  status=$(cat "$out/$program.status")
  log=$out/$program.log
  definite=$(logged 'definitely lost:' "$log")
  indirect=$(logged 'indirectly lost:' "$log")
  echo "$program: status $status; $(logged 'ERROR SUMMARY' "$log");" \
       "${definite:-definitely lost: 0 bytes}; ${indirect:-indirectly lost: 0 bytes};" \
       "$(tail -n 1 "$out/$program.report" 2>/dev/null); $(cat "$out/$program.seconds") s"
  [ "$status" -eq 0 ] || failed=1
done
echo "Logs: $out"
exit $failed

#!/usr/bin/env bash
# tools/progress.sh as a user sees it: into a pipe, plain lines and no carriage return; on a
# terminal (a pseudo-terminal made by script), one line rewritten in place; a failing step's
# status, its log's last lines and its path; a step with nothing to do says nothing.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

cat >"$work/steps.sh" <<STEPS
source "$root/tools/progress.sh"
build() { for percent in 10 40 70 100; do echo "[ \$percent%] Building part \$percent"; sleep 0.6; done; }
broken() { for line in \$(seq 30); do echo "line \$line"; done; return 3; }
nothing() { echo "ninja: no work to do."; }
progress_run --status progress_build_status building "$work/build.log" build
progress_run --quiet-unless Building "building again" "$work/again.log" nothing
progress_run breaking "$work/broken.log" broken
echo "breaking returned \$?"
STEPS

# Into a pipe.
piped=$(bash "$work/steps.sh" 2>&1 | cat)
grep -q $'\r' <<<"$piped" && fail "a carriage return went into the pipe"
grep -q $'\033' <<<"$piped" && fail "an escape sequence went into the pipe"
grep -qx "building \.\.\." <<<"$piped" || fail "no line as the build started"
grep -qE "^building: done in [0-9]+ s$" <<<"$piped" || fail "no line as the build ended"
grep -q "building again" <<<"$piped" && fail "a step with nothing to do printed a line"
grep -q "^breaking: failed after [0-9]* s (status 3)" <<<"$piped" || fail "no line for the failing step"
grep -qx "  line 30" <<<"$piped" || fail "the failing step's last log line is missing"
grep -qx "  line 10" <<<"$piped" && fail "more than the failing step's last lines were printed"
grep -qx "breaking: the whole log is $work/broken.log" <<<"$piped" || fail "no path of the failing step's log"
grep -qx "breaking returned 3" <<<"$piped" || fail "the failing step's status was not passed on"
[ "$(grep -c . <<<"$piped")" -le 30 ] || fail "more lines than the steps need: $(grep -c . <<<"$piped")"

# On a terminal.
shown=$(script -qec "bash '$work/steps.sh'" /dev/null | tr -d '\n')
rewrites=$(grep -o $'\r\033\\[Kbuilding: [0-9]*%' <<<"$shown" | sort -u | wc -l)
[ "$rewrites" -ge 3 ] || fail "the build's line was rewritten $rewrites times with a new percentage, not 3 or more"
grep -q $'\r\033\\[Kbuilding: done in [0-9]* s' <<<"$shown" || fail "the build's last state did not replace its line"
grep -q "building \.\.\." <<<"$shown" && fail "the terminal got the pipe's start line"
grep -q "breaking: the whole log is" <<<"$shown" || fail "the terminal got no path of the failing step's log"

[ "$failures" -eq 0 ] && echo "progress: pipe and terminal as they should be"
exit $((failures > 0))

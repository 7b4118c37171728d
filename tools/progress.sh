# Progress of long steps, sourced by the tools' scripts. A step's output goes to a log; what it
# is doing and for how long goes to standard error. On a terminal that is one line rewritten in
# place; into a pipe or a file, plain lines (one as the step starts, one every 30 s, one at its
# end), never a carriage return. A failing step prints its log's last lines and the log's path.
#
#   progress_run [--status FUNCTION] [--quiet-unless REGEX] [--own-report] LABEL LOG COMMAND...
#     runs COMMAND (a function too, which must not wait for every job: the watcher of the
#     progress line is one) with its output into LOG, and passes on its status.
#     FUNCTION LOG prints how far the step has got (default: the log's last line).
#     --quiet-unless: a step that succeeds with no line of its log matching REGEX prints nothing
#     at its end (a build with nothing to build).
#     --own-report: the caller reports a failure itself; only the failure's line is printed.
#   progress_note TEXT
#     one step-less note: rewritten in place on a terminal, a plain line otherwise.
#   progress_seconds START
#     the seconds since START (a $SECONDS value), as the lines print them.
# PROGRESS_TERMINAL=0 or 1 overrides the test of standard error for a terminal.

progress_terminal() {
  case "${PROGRESS_TERMINAL:-}" in
    1) return 0 ;;
    0) return 1 ;;
    *) [ -t 2 ] ;;
  esac
}

progress_seconds() {
  echo "$((SECONDS - $1)) s"
}

# The live line, cut to the terminal's width so that it never wraps (a wrapped line cannot be
# rewritten in place).
progress_show() {
  local width=${COLUMNS:-}
  [ -n "$width" ] || width=$(stty size 2>/dev/null </dev/tty | cut -d' ' -f2) || true
  [ -n "$width" ] && [ "$width" -gt 10 ] || width=80
  local text=$1
  [ ${#text} -lt "$width" ] || text=${text:0:$((width - 2))}…
  printf '\r\033[K%s' "$text" >&2
}

progress_note() {
  if progress_terminal; then
    progress_show "$1"
  else
    printf '%s\n' "$1" >&2
  fi
}

# Default status: the log's last non-empty line, without control characters.
progress_last_line() {
  tail -n 5 "$1" 2>/dev/null | tr -d '\r\033' | grep -v '^[[:space:]]*$' | tail -n 1 || true
}

# CMake's build: the percentage of its last line that has one.
progress_build_status() {
  local percent
  percent=$(grep -o '^\[ *[0-9]*%\]' "$1" 2>/dev/null | tail -n 1 | tr -dc '0-9') || true
  [ -n "$percent" ] && echo "$percent%"
}

progress_run() {
  local status_of=progress_last_line quiet_unless="" own_report=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --status) status_of=$2; shift 2 ;;
      --quiet-unless) quiet_unless=$2; shift 2 ;;
      --own-report) own_report=1; shift ;;
      *) break ;;
    esac
  done
  local label=$1 log=$2
  shift 2
  local start=$SECONDS status=0 monitor
  mkdir -p "$(dirname "$log")"
  : >"$log"
  # The watcher ends with the step, or with this shell should it be killed first.
  (
    parent=$$
    last_plain=$SECONDS
    shown=""
    started=""
    while kill -0 "$parent" 2>/dev/null; do
      sleep 0.25
      if progress_terminal; then
        line="$label: $("$status_of" "$log") ($(progress_seconds "$start"))"
        [ "$line" = "$shown" ] || progress_show "$line"
        shown=$line
      elif [ -z "$started" ]; then
        # A step that may have nothing to do says it has started once it has something.
        if [ -z "$quiet_unless" ] || grep -Eq "$quiet_unless" "$log"; then
          printf '%s ...\n' "$label" >&2
          started=1
        fi
      elif [ $((SECONDS - last_plain)) -ge 30 ]; then
        last_plain=$SECONDS
        printf '%s: %s (%s)\n' "$label" "$("$status_of" "$log")" "$(progress_seconds "$start")" >&2
      fi
    done
  ) &
  monitor=$!
  "$@" >"$log" 2>&1 </dev/null || status=$?
  kill "$monitor" 2>/dev/null || true
  wait "$monitor" 2>/dev/null || true
  progress_terminal && printf '\r\033[K' >&2
  if [ "$status" -ne 0 ] && [ -n "$own_report" ]; then
    printf '%s: failed after %s (status %d)\n' "$label" "$(progress_seconds "$start")" "$status" >&2
    return "$status"
  fi
  if [ "$status" -ne 0 ]; then
    printf '%s: failed after %s (status %d); the last lines of its log:\n' \
      "$label" "$(progress_seconds "$start")" "$status" >&2
    tail -n 20 "$log" | sed 's/^/  /' >&2
    printf '%s: the whole log is %s\n' "$label" "$log" >&2
    return "$status"
  fi
  if [ -z "$quiet_unless" ] || grep -Eq "$quiet_unless" "$log"; then
    printf '%s: done in %s\n' "$label" "$(progress_seconds "$start")" >&2
  fi
}

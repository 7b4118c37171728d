#!/bin/sh
# Inside a fresh root, under an X server: starts PROGRAM from the working folder and waits up to
# SECONDS for its window to show a frame, that is over a quarter of its pixels brighter than
# 15 of 255 (the share the e2e tests ask of a drawn window; a black one has none). The window
# is found by its caption and read from the X server; its last picture is left in
# /tmp/PROGRAM.xwd, the program's output in /tmp/PROGRAM.out.
#   first_frame.sh PROGRAM SECONDS
program=$1
seconds=$2
here=$(dirname "$0")
picture=/tmp/$program.xwd
"$program" > "/tmp/$program.out" 2>&1 &
pid=$!
start=$(date +%s)
window=
fraction=none
status=1
while [ $(($(date +%s) - start)) -lt "$seconds" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "$program ended (status $?) before it drew a frame"
    exit 1
  fi
  window=$(xwininfo -root -tree | awk '/"[^"]* by Zabrin"/ { print $1; exit }')
  if [ -n "$window" ] && xwd -id "$window" -silent > "$picture" 2>/dev/null; then
    fraction=$(sh "$here/bright_fraction.sh" "xwd:$picture")
    if awk -v share="$fraction" 'BEGIN { exit !(share > 0.25) }'; then
      size=$(xwininfo -id "$window" | awk '$1 == "-geometry" { print $2 }')
      echo "$program drew its window ($size) within $(($(date +%s) - start)) s: $fraction of it bright"
      status=0
      break
    fi
  fi
  sleep 1
done
[ $status -eq 0 ] ||
  echo "$program drew no frame within $seconds s (window ${window:-not shown}, last share bright: $fraction)"
# A program that no longer reads its events does not end on TERM.
kill "$pid" 2>/dev/null
for _ in 1 2 3 4 5; do kill -0 "$pid" 2>/dev/null || break; sleep 1; done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status

#!/usr/bin/env bash
# How a frame is made: studies one frame of a program pass by pass (build/bin/study, from
# tools/study/). The program runs under the test driver (60 frames a second, its start-up
# settings, the pointer outside the window) and apitrace; every pass's images are replayed at
# the call that completes them and labelled with the frame-time profile's share of the frame.
# Writes out/study/NAME.png (the contact sheet), out/study/NAME.md (the table) and the
# full-size images in out/study/NAME/, all or nothing; with --update-docs the sheet and the
# table go to docs/study/ instead, where the committed ones are. FRAME counts from 0 (default
# 60, one second after the first frame, at most 299); "all" studies the six programs in turn.
# Standard error shows which study is running ("study 3 of 6: orsinek"); each study's log is
# out/study/NAME.run.log.
#   tools/study.sh [--update-docs] NAME|all [FRAME]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/progress.sh"
source "$root/tools/programs.sh"
docs=()
if [ "${1:-}" = --update-docs ]; then
  docs=(--docs "$root/docs/study")
  shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [--update-docs] NAME|all [FRAME]" >&2
  exit 2
fi
name=$1
if [ "$name" != all ]; then
  is_program "$name" || { echo "study: unknown program '$name' (one of ${programs[*]}, or all)" >&2; exit 2; }
  programs=("$name")
fi
build=${BUILD_DIR:-$root/build}

if [ -z "${DISPLAY:-}" ]; then
  "$root/tools/setup.sh"
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$0" ${docs[0]:+--update-docs} "$@"
fi
"$root/tools/setup.sh"
BUILD_DIR=$build "$root/tools/build.sh" --target study --target frame_time >/dev/null

# The pointer waits in the screen's far corner, outside the window (placed at the top left).
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
number=0
for program in "${programs[@]}"; do
  number=$((number + 1))
  log=$root/out/study/$program.run.log
  progress_run "study $number of ${#programs[@]}: $program" "$log" "$build/bin/study" "$program" ${2:+"$2"} "${docs[@]}"
  tail -n 1 "$log"
  rm -f "$log"
done

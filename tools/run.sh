#!/usr/bin/env bash
# Runs one demonstration (default nuvaro) from the repository root. With a display (X11 or
# Wayland) it opens the window; without one it runs the program under Xvfb, saves a PNG of its
# window after a few seconds, quits it with Escape and prints where the PNG is.
#
# The program runs on the SDL 1.2 the machine finds by default (on Debian 12 the classic
# library, on Debian 13 the layer over SDL 2). SDL_STACK names another of the stacks the README
# lists, where the machine has it: classic, sdl2 (the SDL 1.2 layer over SDL 2) or sdl3 (the
# layer over the SDL 2 interface over SDL 3); tools/sdl_library.sh finds its folders.
#   [SDL_STACK=classic|sdl2|sdl3] tools/run.sh [NAME]      (NAME: one of tools/programs.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/programs.sh"
program=${1:-nuvaro}
is_program "$program" || { echo "usage: $0 [$program_choices]" >&2; exit 2; }
build=${BUILD_DIR:-$root/build}
# The first run (no build yet) names its steps and their times on standard error: set-up of
# what building and running need (the tests' packages come with tools/test.sh), configure and
# build (tools/build.sh), then the run.
[ -f "$build/CMakeCache.txt" ] && first_run=0 || first_run=1
BUILD_DIR=$build "$root/tools/build.sh" --run-set --target "$program" >/dev/null
if [ -n "${SDL_STACK:-}" ]; then
  folders=$(BUILD_DIR=$build "$root/tools/sdl_library.sh" "$SDL_STACK")
  export LD_LIBRARY_PATH=$folders${LD_LIBRARY_PATH:+${folders:+:}$LD_LIBRARY_PATH}
fi
cd "$root"
# A desktop session, X11 or Wayland (the program picks Wayland when there is no X display).
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/$program"
fi
screenshot=${SCREENSHOT:-$root/out/$program.png}
mkdir -p "$(dirname "$screenshot")"
start=$SECONDS
[ "$first_run" = 0 ] || echo "run $program under Xvfb ..." >&2
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
  "$root/tools/screenshot.sh" "$build/bin/$program" "$screenshot" "${SCREENSHOT_DELAY:-4}"
[ "$first_run" = 0 ] || echo "run $program under Xvfb: done in $((SECONDS - start)) s" >&2
echo "Screenshot: $screenshot"

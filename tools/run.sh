#!/usr/bin/env bash
# Runs one demonstration (default nuvaro) from the repository root. With a display (X11 or
# Wayland) it opens the window; without one it runs the program under Xvfb, saves a PNG of its
# window after a few seconds, quits it with Escape and prints where the PNG is.
#
# The programs run on either SDL 1.2 library, and the test command tests them on both: the
# classic one (Debian's libsdl1.2debian, found by default) and the SDL 1.2 interface over SDL 2
# that current distributions ship instead (Debian's libsdl1.2-compat, in a folder of its own).
# SDL_LIBRARY=compat runs the program on the latter (it puts that folder in LD_LIBRARY_PATH);
# SDL_LIBRARY=classic, or nothing, on the former.
#   [SDL_LIBRARY=classic|compat] tools/run.sh [mirrabel|parvissa|orsinek|becquin|kestalin|nuvaro]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-nuvaro}
case "$program" in
  mirrabel|parvissa|orsinek|becquin|kestalin|nuvaro) ;;
  *) echo "usage: $0 [mirrabel|parvissa|orsinek|becquin|kestalin|nuvaro]" >&2; exit 2 ;;
esac
build=${BUILD_DIR:-$root/build}
# The first run (no build yet) names its steps and their times on standard error: set-up,
# configure and build (tools/build.sh), then the run.
[ -f "$build/CMakeCache.txt" ] && first_run=0 || first_run=1
BUILD_DIR=$build "$root/tools/build.sh" --target "$program" >/dev/null
case "${SDL_LIBRARY:-classic}" in
  classic) ;;
  compat)
    library=$("$root/tools/sdl_library.sh" compat)
    export LD_LIBRARY_PATH=$(dirname "$library")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} ;;
  *) echo "$0: SDL_LIBRARY is classic or compat" >&2; exit 2 ;;
esac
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

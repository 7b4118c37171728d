#!/usr/bin/env bash
# Runs one demonstration (default nuvaro) from the repository root. With a display it opens
# the window; without one it runs the program under Xvfb, saves a PNG of its window after a
# few seconds, quits it with Escape and prints where the PNG is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-nuvaro}
case "$program" in
  mirrabel|parvissa|orsinek|becquin|kestalin|nuvaro) ;;
  *) echo "usage: $0 [mirrabel|parvissa|orsinek|becquin|kestalin|nuvaro]" >&2; exit 2 ;;
esac
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/tools/build.sh" --target "$program" >/dev/null
cd "$root"
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bin/$program"
fi
mkdir -p "$root/out"
screenshot=${SCREENSHOT:-$root/out/$program.png}
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
  "$root/tools/screenshot.sh" "$build/bin/$program" "$screenshot" "${SCREENSHOT_DELAY:-4}"
echo "Screenshot: $screenshot"

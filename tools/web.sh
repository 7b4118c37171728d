#!/usr/bin/env bash
# The browser's build: installs what it needs (Debian's emscripten, chromium, nodejs and npm,
# libstb-dev, dpkg-dev for the source packages, with the run command's set-up), builds
# the six programs' pages into build-web/site/ and serves them on 127.0.0.1, printing the address.
#   tools/web.sh               install, build, serve until interrupted (WEB_PORT, default 8000;
#                              the next free port if that one is taken)
#   tools/web.sh --build-only  install and build, then print the site's folder
# WEB_BUILD_DIR picks another build folder, BUILD_JOBS how many compilers run at once (default:
# one per core). Each step's output goes to a log in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/progress.sh"

build_only=
case "${1:-}" in
  --build-only) build_only=1 ;;
  "") ;;
  *) echo "usage: tools/web.sh [--build-only]" >&2; exit 2 ;;
esac

packages=(emscripten chromium libstb-dev dpkg-dev python3)
# A Node.js from elsewhere (NodeSource's carries its own npm, and refuses Debian's) serves too.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# Building and running a program is all the pages need of the desktop's set-up.
"$root/tools/setup.sh" --run "${packages[@]}"

build=${WEB_BUILD_DIR:-$root/build-web}
mkdir -p "$build"
# Debian's emcc finds its JavaScript tools' modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$build/CMakeCache.txt" ]; then
  progress_run "configure in $(basename "$build")/" "$build/configure.log" \
    emcmake cmake -S "$root" -B "$build"
fi
progress_run --status progress_build_status --quiet-unless '(Building|Linking) ' \
  "web build in $(basename "$build")/" "$build/build.log" \
  cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}"
if grep -q 'warning:' "$build/build.log"; then
  grep -A3 'warning:' "$build/build.log" | head -n 40 >&2
  echo "web build in $(basename "$build")/: compiler warnings (all of them in $build/build.log)" >&2
  if [ "${CI:-}" = true ]; then exit 1; fi
fi
site=$build/site

if [ -n "$build_only" ]; then
  echo "$site"
  exit 0
fi

free_port() {
  python3 - "$1" <<'EOF'
import socket
import sys

wanted = int(sys.argv[1])
for port in [wanted] + list(range(wanted + 1, wanted + 100)) + [0]:
    with socket.socket() as probe:
        try:
            probe.bind(("127.0.0.1", port))
        except OSError:
            continue
        print(probe.getsockname()[1])
        break
EOF
}
port=$(free_port "${WEB_PORT:-8000}")
echo "The six programs: http://127.0.0.1:$port/ (Ctrl-C stops serving)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"

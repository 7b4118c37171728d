#!/usr/bin/env bash
# Prints the path of one of the two SDL 1.2 libraries the programs run on, from the Debian
# package that installs it (tools/setup.sh installs both):
#   classic  libsdl1.2debian, the SDL 1.2 library itself, found by default
#   compat   libsdl1.2-compat, the SDL 1.2 interface over SDL 2 that current distributions ship,
#            in a folder of its own; a program runs on it with that folder in LD_LIBRARY_PATH
set -euo pipefail
case "${1:-}" in
  classic) package=libsdl1.2debian; pattern='/libSDL-1\.2\.so\.0$' ;;
  compat) package=libsdl1.2-compat; pattern='/sdl12-compat/libSDL-1\.2\.so\.0$' ;;
  *) echo "usage: $0 classic|compat" >&2; exit 2 ;;
esac
library=$(dpkg-query -L "$package" 2>/dev/null | grep -m 1 "$pattern" || true)
if [ -z "$library" ] || [ ! -e "$library" ]; then
  echo "$0: $package is not installed (tools/setup.sh installs it)" >&2
  exit 1
fi
echo "$library"

#!/usr/bin/env bash
# Prints the folders to put first in LD_LIBRARY_PATH so that a program runs on the named SDL
# stack on this machine (nothing, when the default folders give it):
#   classic  SDL 1.2 itself (Debian 12's libsdl1.2debian)
#   sdl2     the SDL 1.2 layer (sdl12-compat) over SDL 2
#   sdl3     the layer over the SDL 2 interface over SDL 3 (sdl2-compat)
# Each candidate (the default, then the folders that hold an SDL 1.2 or an SDL 2, alone and in
# pairs) is tried with build/bin/sdl_stack, which names the libraries a program started that
# way loads by their versions: a folder's name or package says nothing about what is in it
# (Debian 13's libsdl1.2debian is the layer itself).
#   tools/sdl_library.sh classic|sdl2|sdl3
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
case "${1:-}" in
  classic|sdl2|sdl3) wanted=$1 ;;
  *) echo "usage: $0 classic|sdl2|sdl3" >&2; exit 2 ;;
esac
probe=$build/bin/sdl_stack
[ -x "$probe" ] || BUILD_DIR=$build "$root/tools/build.sh" --run-set --target sdl_stack >/dev/null

folders_holding() {
  find /usr/lib /usr/local/lib -maxdepth 3 -name "$1" -printf '%h\n' 2>/dev/null | sort -u
}
mapfile -t sdl12_folders < <(folders_holding 'libSDL-1.2.so.0')
mapfile -t sdl2_folders < <(folders_holding 'libSDL2-2.0.so.0')
candidates=("")
for sdl12 in "${sdl12_folders[@]}" "${sdl2_folders[@]}"; do candidates+=("$sdl12"); done
for sdl12 in "${sdl12_folders[@]}"; do
  for sdl2 in "${sdl2_folders[@]}"; do candidates+=("$sdl12:$sdl2"); done
done

for folders in "${candidates[@]}"; do
  stack=$(LD_LIBRARY_PATH=$folders${LD_LIBRARY_PATH:+${folders:+:}$LD_LIBRARY_PATH} "$probe" 2>/dev/null || true)
  if [ "${stack%% *}" = "$wanted" ]; then
    echo "$folders"
    exit 0
  fi
done
echo "$0: no SDL stack '$wanted' on this machine (tools/setup.sh installs what the release has)" >&2
exit 1

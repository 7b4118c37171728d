#!/usr/bin/env bash
# Installs the Debian package into fresh Debian 12 and 13 roots (mmdebstrap, apt only), starts
# nuvaro and mirrabel there from an unrelated folder under Xvfb and waits for each to draw a
# frame in its window (package_check/first_frame.sh), removes the package and checks that none
# of its files is left. The windows' last pictures go to out/package_check/. Needs root.
#   tools/package_check.sh [PACKAGE.deb] [SUITE...]     (default: tools/package.sh's, bookworm trixie)
# FRAME_SECONDS (default 60) is how long a program may take to draw its first frame.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/package_check/magick.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: makes fresh roots and enters them (mmdebstrap, mount, chroot), so runs as root" >&2
  exit 1
fi
# mmdebstrap, mount and ImageMagick, with the rest of the test set.
"$root/tools/setup.sh"
package=${1:-$(ls "$root"/build-package/packages/*.deb 2>/dev/null | head -1)}
[ -f "$package" ] || { echo "no package: run tools/package.sh" >&2; exit 1; }
shift || true
suites=("${@:-bookworm}")
[ $# -gt 0 ] || suites=(bookworm trixie)
pictures=$root/out/package_check
mkdir -p "$pictures"
work=$(mktemp -d)
trap 'for d in "$work"/*/proc; do umount "$d" 2>/dev/null || true; done; rm -rf "$work"' EXIT
status=0
for suite in "${suites[@]}"; do
  tree="$work/$suite"
  mmdebstrap --quiet --variant=apt "$suite" "$tree" >/dev/null
  cp "$package" "$tree/tmp/package.deb"
  mount -t proc proc "$tree/proc"
  inroot() { chroot "$tree" env DEBIAN_FRONTEND=noninteractive "$@"; }
  # A fresh root as mmdebstrap leaves it has no package lists yet.
  inroot apt-get update -qq
  if ! inroot apt-get install -y -qq /tmp/package.deb >"$work/$suite-install.log" 2>&1; then
    echo "$suite: apt install failed"; cat "$work/$suite-install.log"; status=1; umount "$tree/proc"; continue
  fi
  inroot dpkg -L shading-demos > "$work/$suite-files"
  # Test equipment, after the package: an X server, window lookup and screen reading, and
  # ImageMagick to read the window's picture.
  inroot apt-get install -y -qq --no-install-recommends xvfb xauth x11-apps x11-utils imagemagick >/dev/null 2>&1
  cp -r "$root/tools/package_check" "$tree/opt/package_check"
  mkdir -p "$tree/tmp/elsewhere"
  for program in nuvaro mirrabel; do
    # No network in the root, so its X server shares no socket with the host's.
    if unshare -n chroot "$tree" sh -c "cd /tmp/elsewhere && xvfb-run -a -s '-screen 0 1600x1200x24' \
         /opt/package_check/first_frame.sh $program ${FRAME_SECONDS:-60}" | sed "s/^/$suite: /" &&
       ! grep -q ' - ' "$tree/tmp/$program.out"; then
      :
    else
      echo "$suite: $program failed; the end of its output:"; tail -n 8 "$tree/tmp/$program.out" | sed 's/^/    /'
      status=1
    fi
    if [ -f "$tree/tmp/$program.xwd" ]; then
      "$magick" "xwd:$tree/tmp/$program.xwd" "$pictures/$suite-$program.png"
    fi
  done
  inroot apt-get remove -y -qq shading-demos >/dev/null 2>&1
  left=0
  while read -r file; do
    if [ -e "$tree$file" ] && [ ! -d "$tree$file" ]; then echo "$suite: left behind: $file"; left=1; fi
  done < "$work/$suite-files"
  [ $left -eq 0 ] && echo "$suite: apt remove left no file of the package" || status=1
  umount "$tree/proc"
done
exit $status

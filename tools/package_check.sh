#!/usr/bin/env bash
# Installs the Debian package into fresh Debian 12 and 13 roots (mmdebstrap, apt only), starts
# nuvaro and mirrabel there from an unrelated folder under Xvfb, checks that each drew its
# window, removes the package and checks that none of its files is left. Needs root.
#   tools/package_check.sh [PACKAGE.deb] [SUITE...]     (default: tools/package.sh's, bookworm trixie)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
package=${1:-$(ls "$root"/build-package/packages/*.deb 2>/dev/null | head -1)}
[ -f "$package" ] || { echo "no package: run tools/package.sh" >&2; exit 1; }
shift || true
suites=("${@:-bookworm}")
[ $# -gt 0 ] || suites=(bookworm trixie)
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
    echo "$suite: apt install failed ($work/$suite-install.log)"; cat "$work/$suite-install.log"; status=1; umount "$tree/proc"; continue
  fi
  inroot dpkg -L shading-demos > "$work/$suite-files"
  # Test equipment, after the package: an X server and a screenshot.
  inroot apt-get install -y -qq --no-install-recommends xvfb xauth x11-apps >/dev/null 2>&1
  mkdir -p "$tree/tmp/elsewhere"
  for program in nuvaro mirrabel; do
    # No network in the root, so its X server shares no socket with the host's.
    if unshare -n chroot "$tree" sh -c "cd /tmp/elsewhere && xvfb-run -a -s '-screen 0 1600x1200x24' \
         sh -c '$program > /tmp/$program.out 2>&1 & sleep 8; xwd -root -silent > /tmp/$program.xwd; kill \$!'" &&
       [ "$(stat -c %s "$tree/tmp/$program.xwd")" -gt 1000000 ] && ! grep -q ' - ' "$tree/tmp/$program.out"; then
      echo "$suite: $program started from /tmp/elsewhere and drew its window"
    else
      echo "$suite: $program failed:"; cat "$tree/tmp/$program.out"; status=1
    fi
  done
  for f in "$tree"/tmp/*.xwd; do mkdir -p "$root/out/package_check"; cp "$f" "$root/out/package_check/$suite-$(basename "$f")"; done
  inroot apt-get remove -y -qq shading-demos >/dev/null 2>&1
  left=0
  while read -r file; do
    if [ -e "$tree$file" ] && [ ! -d "$tree$file" ]; then echo "$suite: left behind: $file"; left=1; fi
  done < "$work/$suite-files"
  [ $left -eq 0 ] && echo "$suite: apt remove left no file of the package" || status=1
  umount "$tree/proc"
done
exit $status

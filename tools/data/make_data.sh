#!/usr/bin/env bash
# Remakes every model, texture and font under data/ from Debian's packages:
# CGAL's CC0 sample meshes, the Blankenburg font, and procedural textures.
# Usage: tools/data/make_data.sh [OUTPUT_DIR]   (default: the repository's data/)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
output=${1:-"$here/../../data"}

packages=(python3-numpy python3-pil libcgal-demo fonts-blankenburg)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  log=$(mktemp)
  if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
          --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi

meshes=$(mktemp -d)
trap 'rm -rf "$meshes"' EXIT
tar -xzf /usr/share/doc/libcgal-dev/data.tar.gz -C "$meshes" \
  data/meshes/head.off data/meshes/lion-head.off

mkdir -p "$output"
echo "Writing $(cd "$output" && pwd)"
/usr/bin/python3 "$here/make_data.py" "$meshes/data/meshes" \
  /usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf "$output"

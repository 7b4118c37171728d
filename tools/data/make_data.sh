#!/usr/bin/env bash
# Remakes every data file under data/ from Debian's packages: the models from CGAL's CC0
# sample meshes, the procedural textures, the Blankenburg font, and the light probe from
# Blender's CC0 forest HDRI (through the project's own make_probe tool).
# Usage: tools/data/make_data.sh [OUTPUT_DIR]   (default: the repository's data/)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
output=${1:-"$here/../../data"}

# What only remaking the data needs: Python with numpy and Pillow, the CGAL meshes, the font,
# and Blender's world HDRIs for the light probe.
"$here/../setup.sh" python3-numpy python3-pil libcgal-demo fonts-blankenburg blender-data

meshes=$(mktemp -d)
trap 'rm -rf "$meshes"' EXIT
tar -xzf /usr/share/doc/libcgal-dev/data.tar.gz -C "$meshes" \
  data/meshes/head.off data/meshes/lion-head.off

mkdir -p "$output"
echo "Writing $(cd "$output" && pwd)"
/usr/bin/python3 "$here/make_data.py" "$meshes/data/meshes" \
  /usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf "$output"

# The light probe goes through the framework's own OpenEXR reading and Radiance writer.
"$here/../build.sh" --target make_probe >/dev/null
mkdir -p "$output/probes"
"${BUILD_DIR:-$here/../../build}/bin/make_probe" \
  /usr/share/blender/datafiles/studiolights/world/forest.exr "$output/probes/velmora_probe.hdr"

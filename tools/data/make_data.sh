#!/usr/bin/env bash
# Remakes every data file under data/ from Debian's packages: the models from CGAL's CC0
# sample meshes, the procedural textures, the Blankenburg font, and the light probe from
# Blender's CC0 forest HDRI (through the project's own make_probe tool).
# About 40 s here; standard error shows which file it is making, and each step's log is kept in
# out/data/.
# Usage: tools/data/make_data.sh [OUTPUT_DIR]   (default: the repository's data/)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../progress.sh"
logs=$here/../../out/data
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
progress_run "data: models, textures and font" "$logs/make_data.log" \
  /usr/bin/python3 -u "$here/make_data.py" "$meshes/data/meshes" \
  /usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf "$output"
cat "$logs/make_data.log"

# The light probe goes through the framework's own OpenEXR reading and Radiance writer.
"$here/../build.sh" --target make_probe >/dev/null
mkdir -p "$output/probes"
progress_run "data: light probe" "$logs/make_probe.log" "${BUILD_DIR:-$here/../../build}/bin/make_probe" \
  /usr/share/blender/datafiles/studiolights/world/forest.exr "$output/probes/velmora_probe.hdr"
cat "$logs/make_probe.log"

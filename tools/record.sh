#!/usr/bin/env bash
# Records a motion clip of one program: renders it through the test driver at exactly 60
# simulated frames a second, whatever the renderer's real speed, with the keys of its clip
# script (tests/driver/DriverScripts.cpp), and writes out/clips/NAME.webp (a looping clip, at
# most 640 pixels wide, kept under 2 MB; with --update-docs into docs/clips/, where the README's
# committed clips are) and out/clips/NAME.mp4 (full size, H.264). SECONDS defaults to the clip's
# own length. CLIP_DIR and MP4_DIR pick other folders. Standard error shows the frames captured
# so far and the encodings.
#   tools/record.sh [--update-docs] NAME [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/progress.sh"
clip_dir=${CLIP_DIR:-$root/out/clips}
if [ "${1:-}" = --update-docs ]; then
  clip_dir=$root/docs/clips
  shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [--update-docs] NAME [SECONDS]" >&2
  exit 2
fi
program=$1
seconds=${2:-}
build=${BUILD_DIR:-$root/build}
mp4_dir=${MP4_DIR:-$root/out/clips}
limit=$((2 * 1024 * 1024))
logs=$root/out/record  # kept after a failure, unlike the frames

"$root/tools/setup.sh"
BUILD_DIR=$build "$root/tools/build.sh" >/dev/null
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$build/bin/driver_script" clip "$program" "$frames" $seconds >"$frames/script.txt"
echo "report $frames/report.txt" >>"$frames/script.txt"

run=(env LD_PRELOAD="$build/lib/libdemodriver.so" DEMO_DRIVER_SCRIPT="$frames/script.txt"
     "$build/bin/$program")
cd "$root"
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "${run[@]}")
total=$(grep -c ' capture ' "$frames/script.txt")
captured() {
  echo "frame $(find "$frames" -name 'frame*.png' | wc -l) of $total"
}
progress_run --status captured "$program: recording" "$logs/$program.run.log" "${run[@]}"
count=$(find "$frames" -name 'frame*.png' | wc -l)
if [ "$count" -eq 0 ]; then
  echo "$program: no frames captured" >&2
  exit 1
fi
mkdir -p "$clip_dir" "$mp4_dir"

# The first setting (best quality first) whose file fits the limit.
encode() {
  local encoder=$1 target=$2 setting
  shift 2
  for setting in "$@"; do
    "$encoder" "$setting" "$target"
    if [ "$(stat -c %s "$target")" -le "$limit" ]; then
      return 0
    fi
  done
  echo "$target: over $limit bytes even at the lowest quality" >&2
  return 1
}

ffmpeg_in=(ffmpeg -loglevel error -y -framerate 60 -i "$frames/frame%05d.png")
# WebP quality (higher is better). Compression level 5, not the slowest 6: on nuvaro's clip a
# file 2% larger at the same quality, made in 3 s in place of 45 s, so that finer quality steps
# are tried.
webp() {
  "${ffmpeg_in[@]}" -vf "scale='min(640,iw)':-2:flags=lanczos" -c:v libwebp_anim -lossless 0 \
    -compression_level 5 -q:v "$1" -loop 0 "$2"
}
# H.264 constant rate factor (lower is better).
mp4() {
  "${ffmpeg_in[@]}" -c:v libx264 -preset slow -pix_fmt yuv420p -crf "$1" -movflags +faststart "$2"
}
progress_run "$program: encoding WebP" "$logs/$program.webp.log" \
  encode webp "$clip_dir/$program.webp" 80 75 70 65 60 55 50 45 40 35 30
progress_run "$program: encoding H.264" "$logs/$program.mp4.log" \
  encode mp4 "$mp4_dir/$program.mp4" 20 23 26 29 32 35
echo "$program: $count frames at 60 fps"
ls -l "$clip_dir/$program.webp" "$mp4_dir/$program.mp4" | awk '{print $5, $9}'

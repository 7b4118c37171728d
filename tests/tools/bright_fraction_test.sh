#!/usr/bin/env bash
# tools/package_check/bright_fraction.sh, the share of a window's bright pixels that the package
# check waits for, on pictures of known colours: one pixel of the colour beside one black one,
# each colour on either side of 15 of 255 in luma, for each weight; then a larger picture as
# xwd writes it.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
script=$root/tools/package_check/bright_fraction.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/tools/package_check/magick.sh"
failures=0
# colour, expected share (half: the colour is bright; none: it is not)
cases=(
  "rgb(16,16,16) 0.500"   # luma 16
  "rgb(15,15,15) 0.000"   # 15 itself is not brighter than 15
  "rgb(51,0,0) 0.500"     # red alone: 15.25
  "rgb(50,0,0) 0.000"     # 14.95
  "rgb(0,26,0) 0.500"     # green alone: 15.26
  "rgb(0,25,0) 0.000"     # 14.68
  "rgb(0,0,140) 0.500"    # blue alone: 15.96
  "rgb(0,0,130) 0.000"    # 14.82
  "rgb(255,255,255) 0.500"
)
for row in "${cases[@]}"; do
  read -r colour expected <<<"$row"
  "$magick" -size 2x1 xc:black -fill "$colour" -draw 'point 0,0' "xwd:$work/pixel.xwd"
  got=$(sh "$script" "xwd:$work/pixel.xwd")
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $colour: $got, not $expected" >&2
    failures=$((failures + 1))
  fi
done
# 640 x 480, a bright band of 160 rows over a dark grey (12, 12, 12): a third.
"$magick" -size 640x480 xc:'rgb(12,12,12)' -fill 'rgb(90,40,200)' -draw 'rectangle 0,100 639,259' \
  "xwd:$work/window.xwd"
got=$(sh "$script" "xwd:$work/window.xwd")
[ "$got" = 0.333 ] || { echo "FAILED: the band: $got, not 0.333" >&2; failures=$((failures + 1)); }
# A file it cannot read gives no share and a failure.
echo "not a picture" >"$work/text.xwd"
if got=$(sh "$script" "xwd:$work/text.xwd" 2>/dev/null); then
  echo "FAILED: a text file read as a picture: $got" >&2
  failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "${#cases[@]} colours, a band and a text file: all as expected"
exit $((failures > 0))

#!/bin/sh
# The share of a picture's pixels brighter than 15 of 255 in luma (0.299 R + 0.587 G + 0.114 B,
# as the e2e tests weigh it), with three decimals, read by ImageMagick in any format it knows
# (xwd:FILE for xwd's dumps of an X window).
#   bright_fraction.sh PICTURE
. "$(dirname "$0")/magick.sh"
# -threshold whitens what exceeds it: 15 of 255 is 5.8823529%, so 15 itself stays dark.
"$magick" "$1" -alpha off -grayscale Rec601Luma -threshold 5.882353% -format '%[fx:mean]' info: |
  awk '{ printf "%.3f\n", $1 } END { exit NR != 1 }'

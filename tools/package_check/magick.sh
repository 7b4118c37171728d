# ImageMagick's command, in $magick: magick from ImageMagick 7 on (Debian 13), whose convert
# still works but prints a warning; convert before it (Debian 12).
if command -v magick >/dev/null 2>&1; then
  magick=magick
else
  magick=convert
fi

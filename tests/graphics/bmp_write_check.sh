#!/bin/sh
# ImageMagick reads the BMP files that the graphics tests wrote and must see the very pixels
# the test drew (its .ppm beside each file). Usage: bmp_write_check.sh SCRATCH_FOLDER
set -eu
dir="$1/bmp_write"
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert
for name in written mono; do
  [ -f "$dir/$name.bmp" ] && [ -f "$dir/$name.ppm" ] || { echo "missing $dir/$name.bmp or .ppm"; exit 1; }
  "$CONVERT" "$dir/$name.bmp" -depth 8 "rgb:$dir/$name.im.rgb"
  "$CONVERT" "$dir/$name.ppm" -depth 8 "rgb:$dir/$name.want.rgb"
  cmp "$dir/$name.im.rgb" "$dir/$name.want.rgb" || { echo "ImageMagick reads $name.bmp differently"; exit 1; }
  echo "$name.bmp: ImageMagick agrees"
done

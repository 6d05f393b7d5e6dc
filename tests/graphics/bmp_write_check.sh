#!/bin/sh
# ImageMagick reads the BMP files that the graphics tests wrote and must see the very pixels
# the test drew (its .ppm beside each file), or, for files read and written back, the pixels it
# sees in the original fixture. Usage: bmp_write_check.sh SCRATCH_FOLDER FIXTURE_FOLDER
set -eu
scratch="$1"
fixtures="$2"
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert
same() {  # BMP EXPECTED-PICTURE
  [ -f "$1" ] && [ -f "$2" ] || { echo "missing $1 or $2"; exit 1; }
  "$CONVERT" "$1" -depth 8 "rgb:$1.im.rgb"
  "$CONVERT" "$2" -depth 8 "rgb:$1.want.rgb"
  cmp "$1.im.rgb" "$1.want.rgb" || { echo "ImageMagick reads $1 differently"; exit 1; }
  echo "$(basename "$1"): ImageMagick agrees"
}
for name in written mono; do
  same "$scratch/bmp_write/$name.bmp" "$scratch/bmp_write/$name.ppm"
done
for name in bmp_565_v5 bmp_rle8 bmp_os2_8bit bmp_topdown_8bit bmp_32bit_v5; do
  same "$scratch/bmp_rewrite/$name.bmp" "$fixtures/$name.ppm"
done

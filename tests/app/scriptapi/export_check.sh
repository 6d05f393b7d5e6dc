#!/bin/sh
# Independent readers of what app/scriptapi/diagram_cards exported: ImageMagick reads the bitmap
# (its size and the colours expected.txt names at their places), libwmf's converter the
# placeable metafile and ghostscript the hierarchy's PostScript files.
# Usage: export_check.sh SCRATCH_FOLDER
set -eu
dir="$1/scriptapi_diagram_export"
[ -f "$dir/expected.txt" ] || { echo "missing $dir/expected.txt"; exit 1; }
while read -r file width height x y colour; do
  size=$(identify -format "%w %h" "$dir/$file")
  [ "$size" = "$width $height" ] || { echo "$file: ImageMagick reads $size, expected $width $height"; exit 1; }
  seen=$(convert "$dir/$file" -format "%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)],%[fx:int(255*p{$x,$y}.b+0.5)]" info:)
  [ "$seen" = "$colour" ] || { echo "$file: ($x, $y) is $seen, expected $colour"; exit 1; }
done < "$dir/expected.txt"
wmf2svg -o "$dir/diagram.svg" "$dir/diagram.wmf"
grep -q '<rect\|<polygon\|<path' "$dir/diagram.svg" || { echo "libwmf found no shape in diagram.wmf"; exit 1; }
for ps in root child; do
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage "$dir/$ps.ps" || { echo "ghostscript could not read $ps.ps"; exit 1; }
done
echo "ImageMagick, libwmf and ghostscript read the exported diagram"

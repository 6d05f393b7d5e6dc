#!/bin/sh
# Independent readers of what bindings/device_contexts wrote from scripts: ghostscript renders
# the PostScript device context's document and the test printer's output as one page each and
# finds their texts; libwmf's converter reads the placeable metafile with its 200 x 100 box.
# Usage: dc_output_check.sh SCRATCH_FOLDER
set -eu
dir="$1/bindings_dc_output"
for pair in "page.ps:Morva PostScript words" "printed.ps:Morva printed words"; do
  file="$dir/${pair%%:*}"; words="${pair#*:}"
  [ -f "$file" ] || { echo "missing $file"; exit 1; }
  text=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- "$file")
  echo "$text" | grep -q "$words" || { echo "ghostscript does not find \"$words\" in $file:"; echo "$text"; exit 1; }
  count=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$file" 2>&1 | grep -c '^%%BoundingBox')
  [ "$count" = 1 ] || { echo "$file: ghostscript renders $count pages, expected 1"; exit 1; }
done
wmf="$1/bindings_dc_metafile/drawing.wmf"
[ -f "$wmf" ] || { echo "missing $wmf"; exit 1; }
svg="$1/bindings_dc_metafile/drawing.svg"
wmf2svg -o "$svg" "$wmf"
grep -q '<rect\|<polygon\|<path' "$svg" || { echo "libwmf found no shape in $wmf"; exit 1; }
# The placeable header's box (0, 0)-(200, 100) at one unit per point is the picture's extent.
grep -q '<svg width="200" height="100"' "$svg" || { echo "$wmf: libwmf does not read a 200 x 100 picture:"; head -5 "$svg"; exit 1; }
echo "ghostscript reads both documents, libwmf the placeable metafile"

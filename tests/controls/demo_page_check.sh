#!/bin/sh
# Ghostscript renders the demo's printed page: it must be a white page, not a dark slab, and show
# the items of the print preview. Both pictures are cut to what is drawn on them and brought to
# one grid of cells; a cell is inked when anything is drawn in it; the two grids must agree.
# Usage: demo_page_check.sh SCRATCH_FOLDER
set -eu
dir=$1/demo_page
GS=/usr/bin/gs
[ -x "$GS" ] || GS=gs
[ -f "$dir/printed.ps" ] && [ -f "$dir/preview.ppm" ] || { echo "no page in $dir"; exit 1; }
"$GS" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -sOutputFile="$dir/printed.ppm" "$dir/printed.ps"
white=$(convert "$dir/printed.ppm" -colorspace Gray -threshold 50% -format '%[fx:mean]' info:)
for f in printed preview; do
  convert "$dir/$f.ppm" -colorspace Gray -threshold 60% -trim +repage -filter Box -resize '40x54!' \
    -threshold 99% "$dir/$f-cells.pbm"
done
differ=$(compare -metric AE "$dir/printed-cells.pbm" "$dir/preview-cells.pbm" null: 2>&1 || true)
echo "printed page white: $white; cells that differ from the preview: $differ of 2160"
awk -v w="$white" -v d="$differ" 'BEGIN { exit !(w > 0.9 && d + 0 < 216) }'

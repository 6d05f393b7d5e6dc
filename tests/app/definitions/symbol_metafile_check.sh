#!/bin/sh
# libwmf's converter reads the placeable metafile that app/definitions/symbol_library_window loads
# as symbols: it must find the recorded frame and ellipse, so the fixture is a sound metafile and
# not one only this program reads.
# Usage: symbol_metafile_check.sh SCRATCH_FOLDER
set -eu
file="$1/definitions_symbol_wmf/symbol.wmf"
[ -f "$file" ] || { echo "missing $file"; exit 1; }
command -v wmf2svg >/dev/null || { echo "wmf2svg (libwmf-bin) is not installed"; exit 1; }
svg="${file%.wmf}.svg"
wmf2svg -o "$svg" "$file"
rects=$(grep -o '<rect' "$svg" | wc -l)
ellipses=$(grep -o '<ellipse' "$svg" | wc -l)
[ "$rects" -ge 1 ] && [ "$ellipses" -eq 1 ] || { echo "libwmf found $rects rectangles and $ellipses ellipses"; exit 1; }
echo "symbol.wmf: libwmf reads the frame and the ellipse"

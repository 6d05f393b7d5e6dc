#!/bin/sh
# Ghostscript renders every EPSF file that the PostScript tests wrote (SAFER, cropped to the file's
# own bounding box) without error and with something drawn, and the box it measures on every page
# lies inside the declared %%BoundingBox. Usage: ps_ghostscript_check.sh SCRATCH_FOLDER
set -eu
GS=/usr/bin/gs
[ -x "$GS" ] || GS=gs
# The bbox device counts every touched pixel of its 4000 dpi raster: allow that much (0.02 pt).
SLACK=0.05
count=0
fail=0
for f in "$1"/ps_ghostscript_*/*.eps; do
  [ -f "$f" ] || continue
  count=$((count + 1))
  name=$(basename "$f")
  declared=$(sed -n 's/^%%BoundingBox: //p' "$f" | head -n 1)
  pages=$(sed -n 's/^%%Pages: //p' "$f" | head -n 1)
  [ -n "$declared" ] || { echo "$name: no %%BoundingBox"; fail=1; continue; }
  before=$fail
  fail=0
  out=$(mktemp -d)
  if ! "$GS" -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r72 -o "$out/page_%d.ppm" "$f" >"$out/log" 2>&1; then
    echo "$name: ghostscript failed"; cat "$out/log"; fail=1
  elif grep -qi "error" "$out/log"; then
    echo "$name: ghostscript reports"; cat "$out/log"; fail=1
  fi
  rendered=$(ls "$out" | grep -c '^page_' || true)
  [ "$rendered" = "$pages" ] || { echo "$name: $rendered pages rendered, %%Pages: $pages"; fail=1; }
  for p in "$out"/page_*.ppm; do
    [ -f "$p" ] || continue
    # Something other than white paper (the header is a few bytes of text).
    inked=$(tr -d '\377' <"$p" | wc -c)
    [ "$inked" -gt 64 ] || { echo "$name: $(basename "$p") is blank"; fail=1; }
  done
  # The bbox device on a page larger than any drawing, so that nothing is cut off.
  "$GS" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -dDEVICEWIDTHPOINTS=3000 -dDEVICEHEIGHTPOINTS=3000 \
    -dFIXEDMEDIA "$f" 2>&1 | sed -n 's/^%%HiResBoundingBox: //p' >"$out/boxes"
  measured=$(wc -l <"$out/boxes")
  [ "$measured" = "$pages" ] || { echo "$name: $measured measured pages, %%Pages: $pages"; fail=1; }
  if ! awk -v box="$declared" -v slack="$SLACK" -v name="$name" '
      BEGIN { split(box, d, " ") }
      { if ($1 < d[1] - slack || $2 < d[2] - slack || $3 > d[3] + slack || $4 > d[4] + slack) {
          printf "%s: page %d drawn over %s %s %s %s, outside %s\n", name, NR, $1, $2, $3, $4, box; bad = 1 } }
      END { exit bad }' "$out/boxes"; then
    fail=1
  fi
  [ "$fail" = 0 ] && echo "$name: renders; $pages page(s) inside $declared"
  [ "$before" = 0 ] || fail=1
  rm -rf "$out"
done
[ "$count" -gt 0 ] || { echo "no EPSF files in $1/ps_ghostscript_*"; exit 1; }
exit $fail

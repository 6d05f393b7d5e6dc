#!/bin/sh
# libwmf's converter reads the placeable file that graphics/metafile_record wrote and must find
# the fixture's shapes, each where the drawing put it relative to the others: one scale and
# offset per axis (the converter fits the drawing to its page) must carry the drawn coordinates
# onto every shape. Usage: wmf_read_check.sh SCRATCH_FOLDER
set -eu
file="$1/wmf_written/fixture.wmf"
[ -f "$file" ] || { echo "missing $file"; exit 1; }
command -v wmf2svg >/dev/null || { echo "wmf2svg (libwmf-bin) is not installed"; exit 1; }
svg="$1/wmf_written/fixture.svg"
wmf2svg -o "$svg" "$file"
awk '
function attr(name,   r) {
  if (match(element, name "=\"[-0-9.]+\"")) {
    r = substr(element, RSTART + length(name) + 2, RLENGTH - length(name) - 3)
    return r + 0
  }
  return "none"
}
function near(got, want, scale) { d = got - want; if (d < 0) d = -d; return d <= 0.05 * scale + 0.01 }
{ text = text " " $0 }
END {
  n = split(text, parts, "<")
  for (i = 1; i <= n; i++) {
    element = parts[i]
    if (element ~ /^rect / && element ~ /fill:blue/ && element ~ /stroke:red/) {
      rx = attr("x"); ry = attr("y"); rw = attr("width"); rh = attr("height"); rects++
    } else if (element ~ /^line / && element ~ /stroke:black/) {
      lx1 = attr("x1"); lx2 = attr("x2"); ly1 = attr("y1"); ly2 = attr("y2"); lines++
    } else if (element ~ /^ellipse / && element ~ /fill:none/ && element ~ /stroke:red/) {
      ecx = attr("cx"); ecy = attr("cy"); erx = attr("rx"); ery = attr("ry"); ellipses++
    }
  }
  if (rects != 1 || lines != 1 || ellipses != 1) {
    printf "shapes found: %d blue rectangles, %d black lines, %d red ellipses\n", rects, lines, ellipses
    exit 1
  }
  # Drawn: rectangle (10, 8)-(40, 28), line (5, 35)-(55, 35), ellipse in (45, 5)-(57, 17).
  sx = (lx2 - lx1) / 50; ox = lx1 - 5 * sx
  sy = (ly1 - ry) / 27; oy = ry - 8 * sy
  bad = 0
  if (!(sx > 0) || !(sy > 0)) bad = 1
  if (!near(ly2, ly1, sy)) bad = 1
  if (!near(rx, 10 * sx + ox, sx) || !near(rw, 30 * sx, sx) || !near(rh, 20 * sy, sy)) bad = 1
  if (!near(ecx, 51 * sx + ox, sx) || !near(erx, 6 * sx, sx)) bad = 1
  if (!near(ecy, 11 * sy + oy, sy) || !near(ery, 6 * sy, sy)) bad = 1
  if (bad) { print "the shapes are not where they were drawn:"; print text; exit 1 }
  print "fixture.wmf: libwmf finds the rectangle, the line and the ellipse where they were drawn"
}' "$svg"

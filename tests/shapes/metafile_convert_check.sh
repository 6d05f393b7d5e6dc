#!/bin/sh
# libwmf's converter reads the platform recording that shapes/metafile_reader wrote, and must find
# the same primitives, in the same order, with the same coordinates and colours as the picture
# converted from it (fixture.expect: one line per drawing operation, in the file's coordinates).
# The converter fits the drawing to its page, so one scale and offset per axis, taken from the
# first rectangle, must carry every converted coordinate onto the converter's.
# Usage: metafile_convert_check.sh SCRATCH_FOLDER
set -eu
dir="$1/shapes_wmf"
[ -f "$dir/fixture.wmf" ] && [ -f "$dir/fixture.expect" ] || { echo "missing $dir/fixture.wmf or .expect"; exit 1; }
command -v wmf2svg >/dev/null || { echo "wmf2svg (libwmf-bin) is not installed"; exit 1; }
wmf2svg -o "$dir/fixture.svg" "$dir/fixture.wmf"
awk '
function attr(name,   r) {
  if (match(element, " " name "=\"[-0-9.]+\"")) {
    r = substr(element, RSTART + length(name) + 3, RLENGTH - length(name) - 4)
    return r + 0
  }
  return "none"
}
function colour(name,   r) {
  if (!match(element, name ":[#a-zA-Z0-9]+")) return "none"
  r = substr(element, RSTART + length(name) + 1, RLENGTH - length(name) - 1)
  if (r in names) return names[r]
  if (r ~ /^#/) return toupper(substr(r, 2))
  return r
}
function near(got, want, scale) { d = got - want; if (d < 0) d = -d; return d <= 0.02 * scale + 0.02 }
function fail(what) { printf "element %d (%s): %s\n", i, kind[i], what; bad = 1 }
BEGIN {
  names["red"] = "FF0000"; names["blue"] = "0000FF"; names["green"] = "008000"; names["yellow"] = "FFFF00"
  names["navy"] = "000080"; names["black"] = "000000"; names["white"] = "FFFFFF"; names["none"] = "none"
}
FNR == NR { sub(/\r$/, ""); n++; line[n] = $0; next }
{ text = text " " $0 }
END {
  m = split(text, parts, "<")
  count = 0
  for (p = 1; p <= m; p++) {
    element = parts[p]
    if (element ~ /^(rect|ellipse|polyline|polygon|line|text) /) { count++; el[count] = element }
  }
  if (count != n) { printf "the converter found %d primitives, the conversion %d\n", count, n; exit 1 }
  bad = 0
  for (i = 1; i <= n; i++) {
    k = split(line[i], f, " ")
    kind[i] = f[1]
    element = el[i]
    if (i == 1) {
      if (f[1] != 23 || element !~ /^rect /) { print "the first primitive is not the rectangle"; exit 1 }
      sx = attr("width") / f[4]; sy = attr("height") / f[5]
      ox = attr("x") - f[2] * sx; oy = attr("y") - f[3] * sy
    }
    if (f[1] == 23 || f[1] == 24) {
      if (element !~ /^rect /) { fail("not a rectangle"); continue }
      if (f[1] == 24 && element !~ / rx=/) fail("no rounded corners")
      if (f[1] == 23 && element ~ / rx=/) fail("rounded corners")
      if (!near(attr("x"), f[2] * sx + ox, sx) || !near(attr("y"), f[3] * sy + oy, sy)) fail("position")
      if (!near(attr("width"), f[4] * sx, sx) || !near(attr("height"), f[5] * sy, sy)) fail("size")
    } else if (f[1] == 25) {
      if (element !~ /^ellipse /) { fail("not an ellipse"); continue }
      if (!near(attr("cx"), (f[2] + f[4] / 2) * sx + ox, sx) || !near(attr("cy"), (f[3] + f[5] / 2) * sy + oy, sy)) fail("centre")
      if (!near(attr("rx"), f[4] / 2 * sx, sx) || !near(attr("ry"), f[5] / 2 * sy, sy)) fail("radii")
    } else if (f[1] == 20) {
      if (element !~ /^line /) { fail("not a line"); continue }
      if (!near(attr("x1"), f[2] * sx + ox, sx) || !near(attr("y1"), f[3] * sy + oy, sy)) fail("start")
      if (!near(attr("x2"), f[4] * sx + ox, sx) || !near(attr("y2"), f[5] * sy + oy, sy)) fail("end")
    } else if (f[1] == 21 || f[1] == 22) {
      want = f[1] == 21 ? "polyline" : "polygon"
      if (element !~ "^" want " ") { fail("not a " want); continue }
      match(element, /points="[^"]*"/)
      q = split(substr(element, RSTART + 8, RLENGTH - 9), xy, /[ ,\t\n]+/)
      j = 0
      for (t = 1; t <= q; t++) if (xy[t] != "") { j++; pts[j] = xy[t] + 0 }
      if (j != k - 5) { fail("number of coordinates " j); continue }
      for (t = 1; t <= j; t += 2) {
        if (!near(pts[t], f[t + 1] * sx + ox, sx) || !near(pts[t + 1], f[t + 2] * sy + oy, sy)) fail("point " (t + 1) / 2)
      }
    } else if (f[1] == 28) {
      if (element !~ /^text /) { fail("not text"); continue }
      if (element !~ ">" f[4] "$" && element !~ ">" f[4] "[ \t]*$") fail("text")
      if (!match(element, /matrix\([^)]*\)/)) { fail("no position"); continue }
      split(substr(element, RSTART + 7, RLENGTH - 8), mt, " ")
      if (!near(mt[5], f[2] * sx + ox, sx)) fail("text x")
      if (colour("fill") != f[6]) fail("text colour " colour("fill") " for " f[6])
      continue
    }
    if (colour("stroke") != f[k - 2]) fail("stroke " colour("stroke") " for " f[k - 2])
    if (f[k] != "none" && colour("fill") != f[k]) fail("fill " colour("fill") " for " f[k])
  }
  if (bad) exit 1
  printf "fixture.wmf: libwmf reads the %d converted primitives with their coordinates and colours\n", n
}' "$dir/fixture.expect" "$dir/fixture.svg"

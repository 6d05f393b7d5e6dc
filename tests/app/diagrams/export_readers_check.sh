#!/bin/sh
# Independent readers of what the diagram export and printing tests wrote under SCRATCH/readers_*:
#   EPS files   ghostscript renders them without error at 72 dpi, cropped to their bounding box,
#               finds everything drawn inside the declared box, and the colour named in the
#               ".centres" file beside each (drawing coordinates, one point a unit) at each centre;
#   BMP files   ImageMagick reads the size the ".size" file gives and the colours of ".centres";
#   WMF files   libwmf's wmf2svg finds the filled rectangles of ".boxes" (x y width height colour)
#               where they were drawn relative to each other, and a line between the first two;
#               under readers_clip*, libwmf's wmf2gd draws the colours the ".bmp" beside shows
#               at each of the ".points";
#   printed     ghostscript counts the pages of every "name_N.ps" (N pages, none blank).
# Usage: export_readers_check.sh SCRATCH_FOLDER
set -eu
scratch="$1"
GS=/usr/bin/gs
[ -x "$GS" ] || GS=gs
fail=0
checked=0

# The colour name of a pixel of a picture ImageMagick reads: red, blue, white or other.
colour_at() {  # FILE X Y
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info: |
    awk '{ if ($1 > 200 && $2 < 80 && $3 < 80) print "red";
           else if ($3 > 200 && $1 < 80 && $2 < 80) print "blue";
           else if ($1 > 235 && $2 > 235 && $3 > 235) print "white";
           else printf "other(%s,%s,%s)\n", $1, $2, $3 }'
}

for f in "$scratch"/readers_eps*/*.eps; do
  [ -f "$f" ] || continue
  checked=$((checked + 1))
  name=$(basename "$f")
  out=$(mktemp -d)
  declared=$(sed -n 's/^%%BoundingBox: //p' "$f" | head -n 1)
  if ! "$GS" -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r72 -o "$out/page.ppm" "$f" >"$out/log" 2>&1 ||
     grep -qi error "$out/log"; then
    echo "$name: ghostscript fails"; cat "$out/log"; fail=1; rm -rf "$out"; continue
  fi
  "$GS" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -dDEVICEWIDTHPOINTS=3000 -dDEVICEHEIGHTPOINTS=3000 -dFIXEDMEDIA \
    "$f" 2>&1 | sed -n 's/^%%HiResBoundingBox: //p' >"$out/box"
  if ! awk -v box="$declared" 'BEGIN { split(box, d, " ") }
        { if ($1 < d[1] - 0.05 || $2 < d[2] - 0.05 || $3 > d[3] + 0.05 || $4 > d[4] + 0.05) bad = 1; n++ }
        END { exit (bad || n != 1) }' "$out/box"; then
    echo "$name: drawn over $(cat "$out/box"), outside $declared"; fail=1
  fi
  llx=$(echo "$declared" | cut -d' ' -f1)
  ury=$(echo "$declared" | cut -d' ' -f4)
  if [ -f "${f%.eps}.centres" ]; then
    while read -r x y want; do
      got=$(colour_at "$out/page.ppm" $((x - llx)) $((ury - (792 - y))))
      [ "$got" = "$want" ] || { echo "$name: $want expected at ($x, $y), ghostscript draws $got"; fail=1; }
    done <"${f%.eps}.centres"
  fi
  echo "$name: ghostscript renders it inside $declared"
  rm -rf "$out"
done

for f in "$scratch"/readers_bmp*/*.bmp; do
  [ -f "$f" ] || continue
  checked=$((checked + 1))
  name=$(basename "$f")
  size=$(identify -format '%w %h' "$f") || { echo "$name: ImageMagick cannot read it"; fail=1; continue; }
  if [ -f "${f%.bmp}.size" ] && [ "$size" != "$(cat "${f%.bmp}.size")" ]; then
    echo "$name: ImageMagick reads $size, written $(cat "${f%.bmp}.size")"; fail=1
  fi
  if [ -f "${f%.bmp}.centres" ]; then
    while read -r x y want; do
      got=$(colour_at "$f" "$x" "$y")
      [ "$got" = "$want" ] || { echo "$name: $want expected at ($x, $y), ImageMagick reads $got"; fail=1; }
    done <"${f%.bmp}.centres"
  fi
  echo "$name: ImageMagick reads $size"
done

for f in "$scratch"/readers_wmf*/*.wmf; do
  [ -f "$f" ] || continue
  checked=$((checked + 1))
  name=$(basename "$f")
  boxes="${f%.wmf}.boxes"
  [ -f "$boxes" ] || boxes=$(ls "$(dirname "$f")"/*.boxes | head -n 1)
  svg=$(mktemp)
  wmf2svg -o "$svg" "$f" || { echo "$name: wmf2svg cannot read it"; fail=1; rm -f "$svg"; continue; }
  # The svg's rectangles and polylines, one a line: kind, fill colour and numbers.
  if ! tr '\n' ' ' <"$svg" | tr '<' '\n' | awk -v boxesfile="$boxes" -v name="$name" '
      function attr(n,   r) { if (match($0, n "=\"[-0-9.]+\"")) return substr($0, RSTART + length(n) + 2, RLENGTH - length(n) - 3) + 0; return "" }
      function near(a, b, s) { d = a - b; if (d < 0) d = -d; return d <= 0.03 * s + 1.5 }
      BEGIN { while ((getline line < boxesfile) > 0) { n++; split(line, v, " "); bx[n] = v[1]; by[n] = v[2]; bw[n] = v[3]; bh[n] = v[4]; bc[n] = v[5] } }
      /^rect / { k++; rx[k] = attr("x"); ry[k] = attr("y"); rw[k] = attr("width"); rh[k] = attr("height"); rc[k] = "none"
                 if (match($0, /fill:[a-z]+/)) rc[k] = substr($0, RSTART + 5, RLENGTH - 5) }
      /^polyline / { if (match($0, /points="[^"]*"/)) { p = substr($0, RSTART + 8, RLENGTH - 9); gsub(/,/, " ", p); split(p, q, " "); lx1 = q[1]; ly1 = q[2]; lx2 = q[3]; ly2 = q[4]; lines++ } }
      END {
        if (k != n) { printf "%s: %d rectangles, %d drawn\n", name, k, n; exit 1 }
        if (lines < 1) { printf "%s: no line\n", name; exit 1 }
        # The rectangles come in drawing order; one scale and offset per axis carries them all.
        sx = (rx[2] - rx[1]) / (bx[2] - bx[1]); sy = rh[1] / bh[1]
        bad = !(sx > 0) || !(sy > 0)
        for (i = 1; i <= n; i++) {
          if (rc[i] != bc[i]) { printf "%s: rectangle %d is %s, drawn %s\n", name, i, rc[i], bc[i]; bad = 1 }
          if (!near(rw[i], bw[i] * sx, sx * bw[i]) || !near(rh[i], bh[i] * sy, sy * bh[i])) bad = 1
          if (!near(rx[i] - rx[1], (bx[i] - bx[1]) * sx, sx * 100) || !near(ry[i] - ry[1], (by[i] - by[1]) * sy, sy * 100)) bad = 1
        }
        a = 1; b = 2
        # The wire runs level between the two boxes, from the edge of one to the edge of the other.
        left = rx[a] + rw[a]; right = rx[b]; mid = ry[a] + rh[a] / 2
        if (lx1 > lx2) { t = lx1; lx1 = lx2; lx2 = t }
        if (!near(lx1, left, 10) || !near(lx2, right, 10) || !near(ly1, mid, 10) || !near(ly2, mid, 10)) bad = 1
        if (bad) { printf "%s: the shapes are not where they were drawn\n", name; exit 1 }
        printf "%s: libwmf finds the boxes and the wire where they were drawn\n", name
      }'; then
    cat "$svg"; fail=1
  fi
  rm -f "$svg"
done

# The colours ImageMagick finds in the 5 x 5 pixels around (X, Y), of red, blue and black.
colours_near() {  # FILE X Y
  convert "$1" -crop "5x5+$(($2 - 2))+$(($3 - 2))" +repage -depth 8 txt:- |
    awk -F'[(),]' '/^[0-9]/ { r = $3 + 0; g = $4 + 0; b = $5 + 0
           if (r > 200 && g < 80 && b < 80) c["red"] = 1
           else if (b > 200 && r < 80 && g < 80) c["blue"] = 1
           else if (r < 60 && g < 60 && b < 60) c["black"] = 1 }
         END { s = ""; n = split("red blue black", k, " ")
               for (i = 1; i <= n; i++) if (k[i] in c) s = s (s == "" ? "" : "+") k[i]
               print (s == "" ? "none" : s) }'
}

# A placeable metafile beside the bitmap of the same card: libwmf's wmf2gd renders the metafile,
# and at each point of ".points" (the bitmap's pixels) it must show the colours the bitmap shows
# there. libwmf sizes its picture by what it finds drawn (each axis scaled on its own), so the
# points are carried across by the boxes of what is drawn in each picture. A clip a reader
# never ended leaves shapes out.
for f in "$scratch"/readers_clip*/*.wmf; do
  [ -f "$f" ] || continue
  checked=$((checked + 1))
  name=$(basename "$f")
  out=$(mktemp -d)
  if ! wmf2gd --maxwidth=1200 --maxheight=1200 --maxpect -o "$out/page.png" "$f" >"$out/log" 2>&1; then
    echo "$name: wmf2gd cannot read it"; cat "$out/log"; fail=1; rm -rf "$out"; continue
  fi
  drawn="$(convert "${f%.wmf}.bmp" -trim -format '%w %h %X %Y' info:) $(convert "$out/page.png" -trim -format '%w %h %X %Y' info:)"
  while read -r x y; do
    at=$(echo "$drawn" | awk -v x="$x" -v y="$y" '{ printf "%d %d", $7 + (x - $3 + 0.5) * $5 / $1, $8 + (y - $4 + 0.5) * $6 / $2 }')
    want=$(colours_near "${f%.wmf}.bmp" "$x" "$y")
    got=$(colours_near "$out/page.png" ${at% *} ${at#* })
    if [ "$want" = none ]; then
      echo "$name: the bitmap shows nothing at ($x, $y)"; fail=1
    elif [ "$want" != "$got" ]; then
      echo "$name: the bitmap shows $want at ($x, $y), libwmf $got at ($at)"; fail=1
    fi
  done <"${f%.wmf}.points"
  echo "$name: libwmf draws what the bitmap shows at $(wc -l <"${f%.wmf}.points") points"
  rm -rf "$out"
done

for f in "$scratch"/readers_print*/*_[0-9]*.ps; do
  [ -f "$f" ] || continue
  checked=$((checked + 1))
  name=$(basename "$f")
  want=${name##*_}
  want=${want%.ps}
  log=$(mktemp)
  if ! "$GS" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$f" >"$log" 2>&1 || grep -qi error "$log"; then
    echo "$name: ghostscript fails"; cat "$log"; fail=1
  else
    pages=$(grep -c '^%%HiResBoundingBox' "$log" || true)
    blank=$(grep '^%%BoundingBox' "$log" | grep -c ' 0 0 0 0$' || true)
    if [ "$pages" != "$want" ] || [ "$blank" != 0 ]; then
      echo "$name: $pages pages ($blank blank), expected $want"; fail=1
    else
      echo "$name: ghostscript counts $pages pages"
    fi
  fi
  rm -f "$log"
done

[ "$checked" -gt 0 ] || { echo "nothing to read in $scratch/readers_*"; exit 1; }
exit $fail

#!/bin/sh
# Ghostscript reads every file that the printing tests kept (SAFER), without error, and finds the
# number of pages that the file's name ends with ("name_N.ps"), each with something drawn on it.
# Usage: print_ghostscript_check.sh SCRATCH_FOLDER
set -eu
GS=/usr/bin/gs
[ -x "$GS" ] || GS=gs
count=0
fail=0
for f in "$1"/print_ghostscript_*/*_[0-9]*.ps; do
  [ -f "$f" ] || continue
  count=$((count + 1))
  name=$(basename "$f")
  want=${name##*_}
  want=${want%.ps}
  log=$(mktemp)
  if ! "$GS" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$f" >"$log" 2>&1; then
    echo "$name: ghostscript failed"; cat "$log"; fail=1
  elif grep -qi "error" "$log"; then
    echo "$name: ghostscript reports"; cat "$log"; fail=1
  fi
  pages=$(grep -c '^%%HiResBoundingBox' "$log" || true)
  blank=$(grep '^%%BoundingBox' "$log" | grep -c ' 0 0 0 0$' || true)
  if [ "$pages" != "$want" ]; then
    echo "$name: $pages pages, expected $want"; cat "$log"; fail=1
  elif [ "$blank" != 0 ]; then
    echo "$name: $blank blank page(s)"; cat "$log"; fail=1
  else
    echo "$name: $pages pages rendered"
  fi
  rm -f "$log"
done
[ "$count" -gt 0 ] || { echo "no printed files in $1/print_ghostscript_*"; exit 1; }
exit $fail

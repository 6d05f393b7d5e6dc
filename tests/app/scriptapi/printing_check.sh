#!/bin/sh
# Ghostscript reads what app/scriptapi/printing printed: the pages it counts and the texts its
# txtwrite device finds on them.
# Usage: printing_check.sh SCRATCH_FOLDER
set -eu
# The node boxes of "Flow" are yellow: the diagram is on the page.
has_diagram() {
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r36 -sOutputFile=- "$1" | convert ppm:- -unique-colors txt:- |
    grep -qi '#FFFF00' || { echo "$1: ghostscript finds no yellow node box"; exit 1; }
}
check() {  # file, pages, texts...
  file="$1"; pages="$2"; shift 2
  [ -f "$file" ] || { echo "missing $file"; exit 1; }
  counted=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$file" 2>&1 | grep -c '^%%BoundingBox')
  [ "$counted" = "$pages" ] || { echo "$file: ghostscript counts $counted pages, expected $pages"; exit 1; }
  text=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- "$file")
  for want in "$@"; do
    printf '%s\n' "$text" | grep -qF "$want" || { echo "$file: ghostscript finds no \"$want\" in:"; printf '%s\n' "$text"; exit 1; }
  done
}
check "$1/scriptapi_print_readers_card/one_card.ps" 1 "Order handling"
check "$1/scriptapi_print_readers_page/own_page.ps" 1 "Quarterly flow" "Left top" "Footer page 1"
check "$1/scriptapi_print_readers_printer/printer.ps" 1 "Printed on paper"
has_diagram "$1/scriptapi_print_readers_card/one_card.ps"
has_diagram "$1/scriptapi_print_readers_printer/printer.ps"
has_diagram "$1/scriptapi_print_readers_page/own_page.ps"
echo "ghostscript reads the printed pages and their texts"

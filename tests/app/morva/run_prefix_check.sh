#!/usr/bin/env bash
# Printing works on the first run: a Wine prefix made as tools/run.sh makes its own (with its
# PostScript printer) and a user folder seeded as run.sh seeds one; the program previews and prints
# a flow chart card there (run_prefix/printing.cpp, driven by the test program in that prefix), and
# ghostscript reads the page the printer wrote.
# Usage: run_prefix_check.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -uo pipefail
SRC=$1 BUILD=$2 WORK=$3/run_prefix
rm -rf "$WORK" && mkdir -p "$WORK" || exit 1
. "$SRC/tools/arch.sh"
. "$SRC/tools/run-setup.sh"
windows() { echo "Z:$(echo "$1" | tr / '\\')"; }
pages=$WORK/printer-out.ps
morva_run_prefix "$WORK/wine" "$pages" "$BUILD" || { echo "FAIL: the prefix could not be made"; exit 1; }
[ -f "$WORK/wine/.morva-printer" ] || { echo "FAIL: the prefix has no printer"; exit 1; }
# Headless here, and a crash ends the program instead of waiting in a dialog.
"$MORVA_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
"$MORVA_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# The desktop takes its driver when it starts: the server that ran the set-up ends first.
"$(dirname "$MORVA_WINE")/wineserver" -w
trap '"$(dirname "$MORVA_WINE")/wineserver" -k >/dev/null 2>&1' EXIT
morva_seed_user_folder "$WORK/user" "$SRC/app/morva/shipped"
MORVA_RUN_PAGES=$(windows "$pages") MORVA_RUN_FOLDER=$(windows "$WORK/user") \
  "$MORVA_WINE" "$BUILD/bin/test_app_morva.exe" --source-file='*/printing.cpp' --no-version --minimal || exit 1
[ -f "$pages" ] || { echo "FAIL: no page in $pages"; exit 1; }
counted=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$pages" 2>&1 | grep -c '^%%BoundingBox')
[ "$counted" = 1 ] || { echo "FAIL: ghostscript counts $counted pages in $pages, expected 1"; exit 1; }
# The prefix holds a copy of Wine's libraries, some 700 MB: it goes once it has shown its printer.
"$(dirname "$MORVA_WINE")/wineserver" -k >/dev/null 2>&1
rm -rf "$WORK/wine"
echo "the run prefix's printer wrote a page ghostscript reads"

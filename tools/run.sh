#!/usr/bin/env bash
# Builds if needed and starts Morva under Wine: on the user's X display when there is one,
# otherwise under Xvfb. Arguments go to the program (for example -nobanner, -clips s.clp).
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" = 0 ]; then "$SRC/tools/setup.sh"; fi
. "$SRC/tools/arch.sh"
. "$SRC/tools/run-setup.sh"
BUILD="$SRC/build/$MORVA_TEST_ARCH"
# Only the program is built here (tools/test.sh builds the tests and benchmarks too).
if [ ! -f "$BUILD/bin/morva.exe" ]; then
  echo "First run: building CLIPS, GNU regex and morva.exe; this takes about 3 minutes on 8 cores (later runs start at once)."
fi
morva_build "$SRC" "$MORVA_TEST_ARCH" --target morva
prog="$BUILD/bin/morva.exe"
# The user's folder, seeded once with the shipped definition list and example diagram types:
# Morva finds its files (scripts, "mostart.txt", definitions) through MORVA, by default this folder
# under the name Wine gives it.
folder=$(morva_user_folder)
if [ ! -f "$folder/.morva-seeded" ]; then
  echo "Your Morva folder is $folder: the definition list and the types, libraries and indexes you save live there."
fi
morva_take_earlier_list "$folder" "$BUILD" "$SRC/app/morva/shipped"
morva_seed_user_folder "$folder" "$SRC/app/morva/shipped"
export MORVA="${MORVA:-Z:$(echo "$folder" | tr / '\\')}"
# A prefix of its own with the X11 driver, so the test prefix stays headless. It holds the settings
# (WIN.INI), so it lives in the user's folder too; one made by an earlier version in the build tree
# moves there.
prefix="$folder/wine-$MORVA_TEST_ARCH"
if [ ! -d "$prefix" ] && [ -d "$SRC/build/run-prefix-$MORVA_TEST_ARCH" ]; then
  mv "$SRC/build/run-prefix-$MORVA_TEST_ARCH" "$prefix"
fi
morva_run_prefix "$prefix" "$folder/printer-out.ps" "$BUILD"
# Started without arguments, the program works in the user's folder, where its file selectors
# then open; with arguments it stays in the current folder, where relative names in them are found.
if [ $# -eq 0 ]; then cd "$folder"; fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$MORVA_WINE" "$prog" "$@"
else
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$MORVA_WINE" explorer /desktop=Morva,1000x740 "$prog" "$@"
fi

#!/usr/bin/env bash
# Builds if needed and starts Morva under Wine: on the user's X display when there is one,
# otherwise under Xvfb. Arguments go to the program (for example -nobanner, -clips s.clp).
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" = 0 ]; then "$SRC/tools/setup.sh"; fi
. "$SRC/tools/arch.sh"
BUILD="$SRC/build/$MORVA_TEST_ARCH"
# Only the program is built here (tools/test.sh builds the tests and benchmarks too).
if [ ! -f "$BUILD/bin/morva.exe" ]; then
  echo "First run: building CLIPS, GNU regex and morva.exe; this takes about 3 minutes on 8 cores (later runs start at once)."
fi
morva_build "$SRC" "$MORVA_TEST_ARCH" --target morva
prog="$BUILD/bin/morva.exe"
# Morva finds its files (scripts, "mostart.txt", definitions) through MORVA: by default the
# program's own folder, under the name Wine gives it.
export MORVA="${MORVA:-Z:$(echo "$BUILD/bin" | tr / '\\')}"
# A prefix of its own with the X11 driver, so the test prefix stays headless.
export WINEPREFIX="$SRC/build/run-prefix-$MORVA_TEST_ARCH" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.morva-ready" ]; then
  "$MORVA_WINE" wineboot -i >/dev/null 2>&1
  touch "$WINEPREFIX/.morva-ready"
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$MORVA_WINE" "$prog" "$@"
else
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$MORVA_WINE" explorer /desktop=Morva,1000x740 "$prog" "$@"
fi

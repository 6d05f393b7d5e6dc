#!/usr/bin/env bash
# The build tree's own Wine prefix: create | start | stop  BUILD_DIR
set -euo pipefail
cmd=$1
BUILD=$(realpath "$2")
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# The loader: "wine" for 32-bit builds, wine64 where the machine cannot run 32-bit code.
WINE=${WINE:-wine}
wine() { "$WINE" "$@"; }

create() {
  [ -f "$WINEPREFIX/.morva-ready" ] && return 0
  exec 9>"$BUILD/.prefix.lock"
  flock 9
  [ -f "$WINEPREFIX/.morva-ready" ] && return 0
  echo "prefix: creating $WINEPREFIX" >&2
  wine wineboot -i </dev/null >/dev/null 2>&1
  # Headless windows, no sound, and a crash ends the process instead of opening a dialog.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # The test printer's port writes into the build tree.
  wine reg add 'HKCU\Software\Wine\Printing\Spooler' /v 'LPT1:' /d "$BUILD/printer-out.ps" /f >/dev/null 2>&1
  if [ -f "$BUILD/bin/setup_test_printer.exe" ]; then
    wine "$BUILD/bin/setup_test_printer.exe" </dev/null >&2 || echo "prefix: the test printer could not be installed" >&2
  fi
  /usr/lib/wine/wineserver -w
  touch "$WINEPREFIX/.morva-ready"
}

case "$cmd" in
  create) create ;;
  start)
    create
    # A warm prefix: its service processes up and a server that stays for the run.
    wine wineboot </dev/null >/dev/null 2>&1 || true
    (/usr/lib/wine/wineserver -p >/dev/null 2>&1 &) ;;
  stop) /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true ;;
  *) echo "usage: prefix.sh create|start|stop BUILD_DIR" >&2; exit 2 ;;
esac

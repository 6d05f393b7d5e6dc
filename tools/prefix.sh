#!/usr/bin/env bash
# The build tree's own Wine prefix: create | start | stop  BUILD_DIR
# WINE names the loader (a path, or a program on the PATH); by default the one tools/arch.sh
# picks for this machine. The server is the one beside the loader.
set -euo pipefail
# No function here calls itself: should one ever do, it stops at once instead of exhausting the stack.
FUNCNEST=16
cmd=${1:-}
[ $# -eq 2 ] || { echo "usage: prefix.sh create|start|stop BUILD_DIR" >&2; exit 2; }
mkdir -p "$2"
BUILD=$(realpath "$2")
. "$(dirname "$0")/arch.sh"
WINE=${WINE:-$MORVA_WINE}
loader=$(command -v "$WINE" || true)
if [ -z "$loader" ] || [ ! -x "$loader" ]; then
  echo "prefix: no Wine loader '$WINE'" >&2
  exit 1
fi
WINESERVER=${WINESERVER:-$(dirname "$loader")/wineserver}
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

run_loader() { "$loader" "$@"; }

create() {
  [ -f "$WINEPREFIX/.morva-ready" ] && return 0
  exec 9>"$BUILD/.prefix.lock"
  flock 9
  [ -f "$WINEPREFIX/.morva-ready" ] && return 0
  echo "prefix: creating $WINEPREFIX with $loader" >&2
  if ! run_loader wineboot -i </dev/null >/dev/null 2>&1; then
    echo "prefix: $loader could not create $WINEPREFIX" >&2
    exit 1
  fi
  # Headless windows, no sound, and a crash ends the process instead of opening a dialog.
  run_loader reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  run_loader reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
  run_loader reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # The test printer's port writes into the build tree.
  run_loader reg add 'HKCU\Software\Wine\Printing\Spooler' /v 'LPT1:' /d "$BUILD/printer-out.ps" /f >/dev/null 2>&1
  "$WINESERVER" -w
  touch "$WINEPREFIX/.morva-ready"
}

# The printer is installed by a program of the build (built with morva.exe), which a prefix made before that program was
# built (a partial build, a single test) lacks: install it on the first start that finds it.
install_printer() {
  [ -f "$WINEPREFIX/.morva-printer" ] && return 0
  [ -f "$BUILD/bin/setup_printer.exe" ] || return 0
  exec 9>"$BUILD/.prefix.lock"
  flock 9
  [ -f "$WINEPREFIX/.morva-printer" ] && return 0
  if run_loader "$BUILD/bin/setup_printer.exe" </dev/null >&2; then
    "$WINESERVER" -w
    touch "$WINEPREFIX/.morva-printer"
  else
    echo "prefix: the test printer could not be installed" >&2
  fi
}

# The desktop held for the whole run by a program of the build, started here with no output:
# otherwise the desktop's process is started again by whichever test needs it after a pause, and
# keeps that test's output pipe open, so the test runner sees it time out (desktop_keeper.cpp).
keep_desktop() {
  local keeper="$BUILD/bin/desktop_keeper.exe" ready="$BUILD/.desktop-ready" i
  [ -f "$keeper" ] || return 0
  rm -f "$ready"
  (run_loader "$keeper" "Z:$(echo "$ready" | tr / '\\')" </dev/null >/dev/null 2>&1 &)
  for i in $(seq 600); do
    [ -f "$ready" ] && return 0
    sleep 0.1
  done
  echo "prefix: the desktop did not answer within a minute" >&2
}

case "$cmd" in
  create) create; install_printer ;;
  start)
    create
    install_printer
    # A warm prefix: its service processes up and a server that stays for the run.
    run_loader wineboot </dev/null >/dev/null 2>&1 || true
    ("$WINESERVER" -p >/dev/null 2>&1 &)
    keep_desktop ;;
  stop) "$WINESERVER" -k >/dev/null 2>&1 || true ;;
  *) echo "usage: prefix.sh create|start|stop BUILD_DIR" >&2; exit 2 ;;
esac

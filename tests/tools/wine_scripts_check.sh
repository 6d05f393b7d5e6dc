#!/usr/bin/env bash
# The scripts that start Wine, run with the 32-bit build's loader settings.
# Usage: wine_scripts_check.sh stub|real32 SOURCE_DIR SCRATCH_DIR
#   stub    a stand-in loader named "wine" on the PATH, as WINE=wine: prefix.sh and a
#           wine-run made for the 32-bit build must call it, never themselves.
#   real32  a new prefix for the 32-bit loader, and a 32-bit program run in it; exits 77
#           (skipped) on a machine that cannot run 32-bit code.
set -uo pipefail
mode=$1 SRC=$2 WORK=$3/wine_scripts_$1
rm -rf "$WORK" && mkdir -p "$WORK" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a command with a bound: a script that recursed or hung fails here within seconds.
bounded() { timeout -k 5 30 "$@"; }

stub() {
  local bin=$WORK/bin log=$WORK/calls.log
  # A small stack: a shell function that calls itself dies within a second, not after twenty.
  ulimit -s 1024
  mkdir -p "$bin"
  # Each call is written down; wineboot makes the prefix folder as the real one does.
  for name in wine wineserver; do
    cat > "$bin/$name" <<STUB
#!/bin/sh
echo "$name \$*" >> "$log"
[ "\$1" = wineboot ] && mkdir -p "\$WINEPREFIX"
exit 0
STUB
    chmod +x "$bin/$name"
  done

  # prefix.sh: create, start and stop with the loader given by its bare name.
  local build=$WORK/build32 rc
  PATH="$bin:$PATH" WINE=wine bounded bash "$SRC/tools/prefix.sh" create "$build" 2>"$WORK/create.err"
  rc=$?
  [ $rc -eq 0 ] || fail "prefix.sh create with WINE=wine exited $rc: $(head -c 300 "$WORK/create.err")"
  grep -qx "wine wineboot -i" "$log" || fail "prefix.sh create did not call the loader's wineboot -i"
  grep -q "^wine reg add HKCU.Software.Wine.Drivers /v Graphics /d null" "$log" ||
    fail "prefix.sh create did not set the null graphics driver"
  grep -qx "wineserver -w" "$log" || fail "prefix.sh create did not use the server beside the loader"
  [ -f "$build/wineprefix/.morva-ready" ] || fail "prefix.sh create did not mark the prefix ready"
  : > "$log"
  PATH="$bin:$PATH" WINE=wine bounded bash "$SRC/tools/prefix.sh" start "$build" 2>/dev/null
  rc=$?
  [ $rc -eq 0 ] || fail "prefix.sh start with WINE=wine exited $rc"
  grep -qx "wine wineboot" "$log" || fail "prefix.sh start did not warm the prefix"
  grep -q "^wine wineboot -i" "$log" && fail "prefix.sh start made the ready prefix again"
  PATH="$bin:$PATH" WINE=wine bounded bash "$SRC/tools/prefix.sh" stop "$build" 2>/dev/null
  rc=$?
  [ $rc -eq 0 ] || fail "prefix.sh stop with WINE=wine exited $rc"
  sleep 0.2  # start leaves "wineserver -p" running in the background
  grep -qx "wineserver -k" "$log" || fail "prefix.sh stop did not end the server"

  # wine-run as configured for a new 32-bit build tree whose loader is named "wine": it makes
  # the prefix, then hands the program to the loader with its arguments.
  local tree=$WORK/tree32
  mkdir -p "$tree"
  sed -e "s|@MORVA_PREFIX@|$tree/wineprefix|g" -e "s|@MORVA_WINE@|wine|g" -e "s|@MORVA_BUILD@|$tree|g" \
      -e "s|@MORVA_SOURCE@|$SRC|g" "$SRC/tools/wine-run.sh.in" > "$tree/wine-run"
  chmod +x "$tree/wine-run"
  : > "$log"
  PATH="$bin:$PATH" bounded "$tree/wine-run" prog.exe "an argument" 2>"$WORK/run.err"
  rc=$?
  [ $rc -eq 0 ] || fail "wine-run of a new 32-bit tree exited $rc: $(head -c 300 "$WORK/run.err")"
  grep -qx "wine wineboot -i" "$log" || fail "wine-run did not make the new tree's prefix"
  [ "$(tail -n 1 "$log")" = "wine prog.exe an argument" ] || fail "wine-run did not run the program last"
  [ -f "$tree/wineprefix/.morva-ready" ] || fail "wine-run left the prefix unmade"

  # A loader that is missing is reported, not looped on.
  PATH="$bin:$PATH" WINE=no-such-wine-loader bounded bash "$SRC/tools/prefix.sh" create "$WORK/none" 2>"$WORK/none.err"
  rc=$?
  [ $rc -ne 0 ] && grep -q "no Wine loader" "$WORK/none.err" || fail "a missing loader was not reported (exit $rc)"
}

real32() {
  . "$SRC/tools/arch.sh"
  if ! morva_runs_32bit; then
    echo "SKIPPED: this machine cannot run 32-bit code (/lib/ld-linux.so.2 does not run), so no prefix for"
    echo "the 32-bit loader is started here; the stub check shows the scripts call it without recursing."
    exit 77
  fi
  local loader=/usr/lib/wine/wine build=$WORK/real32 rc
  [ -x "$loader" ] || { fail "the 32-bit loader $loader is not installed (package wine32)"; return; }
  WINE=$loader bounded bash "$SRC/tools/prefix.sh" start "$build"
  rc=$?
  [ $rc -eq 0 ] || fail "prefix.sh start with the 32-bit loader exited $rc"
  local said
  said=$(WINEPREFIX=$build/wineprefix WINEDEBUG=-all bounded "$loader" cmd /c echo morva-32 2>/dev/null | tr -d '\r')
  [ "$said" = "morva-32" ] || fail "a 32-bit program in the new prefix said '$said'"
  WINE=$loader bounded bash "$SRC/tools/prefix.sh" stop "$build"
}

case "$mode" in
  stub) stub ;;
  real32) real32 ;;
  *) echo "usage: wine_scripts_check.sh stub|real32 SOURCE_DIR SCRATCH_DIR" >&2; exit 2 ;;
esac
[ $failures -eq 0 ] && rm -rf "$WORK"
echo "$failures failure(s)"
[ $failures -eq 0 ]

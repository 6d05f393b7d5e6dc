#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine.
# Usage: tools/test.sh [ctest arguments...]
#
# The program is built for 32-bit Windows in build/i686. Tests run that build where the
# machine can run 32-bit code; elsewhere (a kernel without 32-bit emulation) they run the
# same sources built for 64-bit Windows in build/x86_64, and the 32-bit build is still made.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
# Checkouts that share one build of the dependencies (MORVA_DEPS_ROOT) also share a record of the
# source trees whose whole run passed, so that a tree already tested (a branch whose commits are
# all on the branch it was rebased on) is not run again. Under CI (CI set) every run builds and
# tests: the record is for developers' checkouts only.
tested="" tree=""
if [ -z "${CI:-}" ] && [ -n "${MORVA_DEPS_ROOT:-}" ] && [ $# -eq 0 ] && [ -z "$(git -C "$SRC" status --porcelain 2>/dev/null || echo dirty)" ]; then
  tree=$(git -C "$SRC" rev-parse 'HEAD^{tree}')
  tested="$MORVA_DEPS_ROOT/tested-trees"
  if grep -qx "$tree" "$tested" 2>/dev/null; then
    echo "This source tree ($tree) passed every test already."
    exit 0
  fi
fi
passed() { [ -z "$tested" ] || echo "$tree" >>"$tested"; exit 0; }
if [ "$(id -u)" = 0 ]; then "$SRC/tools/setup.sh"; fi
. "$SRC/tools/arch.sh"
morva_build "$SRC" i686
[ "$MORVA_TEST_ARCH" = i686 ] || morva_build "$SRC" "$MORVA_TEST_ARCH"
BUILD="$SRC/build/$MORVA_TEST_ARCH"
export WINE=$MORVA_WINE
"$SRC/tools/prefix.sh" start "$BUILD"
trap '"$SRC/tools/prefix.sh" stop "$BUILD"' EXIT
echo "Running the tests of the $MORVA_TEST_ARCH build"
log="$BUILD/ctest-run.log"
if ctest --test-dir "$BUILD" -j"$(nproc)" --output-on-failure "$@" 2>&1 | tee "$log"; [ "${PIPESTATUS[0]}" = 0 ]; then
  passed
fi
# A test that failed on the first run gets one more run on its own, with the machine quiet: the
# first run starts as many tests as there are cores, and a test driving a program through its
# windows and DDE now and then misses a deadline there (seen about once in a few whole runs, each
# time a different test, none failing alone). What the first run printed stays in the log above,
# and the tests that needed the second run are named; a second failure fails the run. (Tests that
# did not run because a failure stopped their set-up go with it.)
failed=$(sed -n '/^The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \(.*\) (\(.*\))$/\2:\1/p' "$log")
[ -n "$failed" ] || exit 1
retry=""
while IFS=: read -r status name; do
  retry="$retry $name"
done <<<"$failed"
names=$(echo $retry | tr ' ' '\n' | sed 's/[][\\.^$*+?(){}|]/\\&/g' | paste -sd'|')
echo "Failed on the first run, run again alone:$retry"
ctest --test-dir "$BUILD" -j1 --output-on-failure -R "^($names)\$" && passed

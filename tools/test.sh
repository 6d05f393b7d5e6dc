#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine.
# Usage: tools/test.sh [ctest arguments...]
#
# The program is built for 32-bit Windows in build/i686. Tests run that build where the
# machine can run 32-bit code; elsewhere (a kernel without 32-bit emulation) they run the
# same sources built for 64-bit Windows in build/x86_64, and the 32-bit build is still made.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" = 0 ]; then "$SRC/tools/setup.sh"; fi
. "$SRC/tools/arch.sh"
morva_build "$SRC" i686
[ "$MORVA_TEST_ARCH" = i686 ] || morva_build "$SRC" "$MORVA_TEST_ARCH"
BUILD="$SRC/build/$MORVA_TEST_ARCH"
export WINE=$MORVA_WINE
"$SRC/tools/prefix.sh" start "$BUILD"
trap '"$SRC/tools/prefix.sh" stop "$BUILD"' EXIT
echo "Running the tests of the $MORVA_TEST_ARCH build"
ctest --test-dir "$BUILD" -j"$(nproc)" --output-on-failure "$@"

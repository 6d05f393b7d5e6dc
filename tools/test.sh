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
# Paths inside the checkout are hashed relative to it, so checkouts share compiled objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$SRC} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

configure_and_build() {  # ARCH
  local dir="$SRC/build/$1"
  local deps=()
  # MORVA_DEPS_ROOT lets several checkouts share one target build of the dependencies.
  [ -n "${MORVA_DEPS_ROOT:-}" ] && deps=(-DMORVA_DEPS_DIR="$MORVA_DEPS_ROOT/$1/deps")
  cmake -S "$SRC" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/toolchain-$1.cmake" "${deps[@]}" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

configure_and_build i686
[ "$MORVA_TEST_ARCH" = i686 ] || configure_and_build "$MORVA_TEST_ARCH"
BUILD="$SRC/build/$MORVA_TEST_ARCH"
export WINE=$MORVA_WINE
"$SRC/tools/prefix.sh" start "$BUILD"
trap '"$SRC/tools/prefix.sh" stop "$BUILD"' EXIT
echo "Running the tests of the $MORVA_TEST_ARCH build"
ctest --test-dir "$BUILD" -j"$(nproc)" --output-on-failure "$@"

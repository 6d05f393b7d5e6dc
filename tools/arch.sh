# Sourced: picks the build whose programs this machine can run, and builds a tree.
# Sets MORVA_TEST_ARCH (i686 or x86_64) and MORVA_WINE, the Wine loader for that build, named by
# its path: "wine" on the PATH is a wrapper that may pick another loader, and a bare name can
# find a shell function first.
morva_runs_32bit() {
  [ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1
}
if [ -z "${MORVA_TEST_ARCH:-}" ]; then
  if morva_runs_32bit; then MORVA_TEST_ARCH=i686; else MORVA_TEST_ARCH=x86_64; fi
fi
case "$MORVA_TEST_ARCH" in
  i686) MORVA_WINE=/usr/lib/wine/wine ;;
  x86_64) MORVA_WINE=/usr/lib/wine/wine64 ;;
  *) echo "MORVA_TEST_ARCH must be i686 or x86_64, not '$MORVA_TEST_ARCH'" >&2; return 2 2>/dev/null || exit 2 ;;
esac
export MORVA_TEST_ARCH MORVA_WINE

# Configures and builds build/ARCH of the checkout SRC (MORVA_DEPS_ROOT, when set, lets several
# checkouts share one target build of the dependencies). The test programs and benchmarks are
# built only in the tree whose programs this machine runs (MORVA_TEST_ARCH): elsewhere they
# could not run. Further arguments go to the build (for example --target morva).
# Usage: morva_build SRC ARCH [BUILD ARGUMENTS...]
morva_build() {
  local src=$1 arch=$2
  shift 2
  local deps=(-DMORVA_TESTS=OFF)
  [ "$arch" = "$MORVA_TEST_ARCH" ] && deps=(-DMORVA_TESTS=ON)
  [ -n "${MORVA_DEPS_ROOT:-}" ] && deps+=(-DMORVA_DEPS_DIR="$MORVA_DEPS_ROOT/$arch/deps")
  # Paths inside the checkout are hashed relative to it, so checkouts share compiled objects.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$src} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  cmake -S "$src" -B "$src/build/$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-$arch.cmake" \
    "${deps[@]}" >/dev/null
  cmake --build "$src/build/$arch" -j"$(nproc)" "$@"
}

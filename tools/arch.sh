# Sourced: picks the build whose programs this machine can run.
# Sets MORVA_TEST_ARCH (i686 or x86_64) and MORVA_WINE (the Wine loader for it).
if [ -z "${MORVA_TEST_ARCH:-}" ]; then
  if [ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    MORVA_TEST_ARCH=i686
  else
    MORVA_TEST_ARCH=x86_64
  fi
fi
if [ "$MORVA_TEST_ARCH" = i686 ]; then MORVA_WINE=wine; else MORVA_WINE=/usr/lib/wine/wine64; fi
export MORVA_TEST_ARCH MORVA_WINE

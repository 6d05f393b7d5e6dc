#!/usr/bin/env bash
# Builds the tested tree (build/<arch>, see tools/arch.sh) and runs every benchmark under bench/
# (or those named) in its warm Wine prefix.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
. "$SRC/tools/arch.sh"
morva_build "$SRC" "$MORVA_TEST_ARCH"
BUILD="$SRC/build/$MORVA_TEST_ARCH"
export WINE=$MORVA_WINE
"$SRC/tools/prefix.sh" start "$BUILD"
trap '"$SRC/tools/prefix.sh" stop "$BUILD"' EXIT
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$SRC"/bench/*.cpp; do [ -e "$f" ] && names+=("$(basename "$f" .cpp)"); done
fi
# The ODBC benchmark's data source files, which it writes itself.
export ODBCSYSINI="$BUILD/scratch/bench-odbc" ODBCINI="$BUILD/scratch/bench-odbc/odbc.ini"
mkdir -p "$ODBCSYSINI"
echo "Benchmarks of the $MORVA_TEST_ARCH build"
for n in "${names[@]}"; do
  echo "== $n"
  "$BUILD/wine-run" "$BUILD/bin/bench_$n.exe"
done

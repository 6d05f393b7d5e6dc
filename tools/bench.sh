#!/usr/bin/env bash
# Builds and runs every benchmark under bench/ (or those named) under the build's Wine prefix.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$SRC/build}
cmake -S "$SRC" -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$SRC"/bench/*.cpp; do [ -e "$f" ] && names+=("$(basename "$f" .cpp)"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  "$BUILD/wine-run" "$BUILD/bin/bench_$n.exe"
done

#!/usr/bin/env bash
# The rule workload (rules.clp) in the embedded engine against the same engine source built for
# this machine: fetches the Debian source package of the engine into a scratch folder, builds it
# with the flags tools/build-deps.sh uses for the target, times the workload natively and in
# bench_script_rules.exe under Wine, with every start-up watch on and then off, and prints the
# ratios.
# Usage: bench/clips/native_compare.sh [BUILD_DIR]   (default: the build tools/test.sh runs)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
. "$SRC/tools/arch.sh"
BUILD=${1:-$SRC/build/$MORVA_TEST_ARCH}
RULES="$SRC/bench/clips/rules.clp"
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/morva-native-clips.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT

( cd "$SCRATCH" && apt-get source --download-only clips >/dev/null 2>&1 ) || true
tarball=$(ls "$SCRATCH"/clips_6.30*.orig.tar.* 2>/dev/null | head -n1 || true)
if [ -z "$tarball" ]; then
  echo "native_compare: the clips source package could not be downloaded (deb-src entries missing?)" >&2
  exit 1
fi
tar -C "$SCRATCH" -xf "$tarball"
core=$(dirname "$(find "$SCRATCH" -name clips.h -not -name '._*' | head -n1)")
mkdir -p "$SCRATCH/obj"
find "$core" -maxdepth 1 -name '*.c' -not -name '._*' -not -name main.c -not -name userfunctions.c -print0 |
  xargs -0 -P 4 -I{} sh -c 'cc -O2 -w -DGENERIC=1 -DALLOW_ENVIRONMENT_GLOBALS=1 -c "$1" -o "$2/$(basename "$1" .c).o"' sh {} "$SCRATCH/obj"
cc -O2 -w -DGENERIC=1 -DALLOW_ENVIRONMENT_GLOBALS=1 -I"$core" "$SRC/bench/clips/native_driver.c" "$SCRATCH"/obj/*.o -lm \
  -o "$SCRATCH/native_rules"

# Watches on in both, as the program runs rules after its start-up (the goal: no slower than
# the native build); watches off as a second figure.
cmake --build "$BUILD" --target bench_script_rules >/dev/null
for watch in watch plain; do
  native_out=$("$SCRATCH/native_rules" "$RULES" 3 $watch)
  embedded_out=$("$BUILD/wine-run" "$BUILD/bin/bench_script_rules.exe" "$RULES" 3 $watch 2>/dev/null | tr -d '\r')
  echo "$native_out"
  echo "$embedded_out"
  native=$(echo "$native_out" | awk '/native seconds/ {print $3}')
  embedded=$(echo "$embedded_out" | awk '/embedded seconds/ {print $3}')
  # Both builds must have done the same work.
  if [ "$(echo "$native_out" | grep '^reach')" != "$(echo "$embedded_out" | grep '^reach')" ]; then
    echo "native_compare: the two builds printed different counts" >&2
    exit 1
  fi
  if [ $watch = watch ]; then
    awk -v e="$embedded" -v n="$native" -v arch="$MORVA_TEST_ARCH" \
      'BEGIN { r = e / n; printf "%-60s ratio %.2f  goal <= 1.00  %s  (%.3f ms / %.3f ms)\n", "rule workload, watches on, embedded (" arch ", Wine, yield on) / native", r, r <= 1 ? "met" : "MISSED", e * 1000, n * 1000 }'
  else
    awk -v e="$embedded" -v n="$native" \
      'BEGIN { printf "%-60s ratio %.2f  (%.3f ms / %.3f ms)\n", "  the same with the watches off", e / n, e * 1000, n * 1000 }'
  fi
done

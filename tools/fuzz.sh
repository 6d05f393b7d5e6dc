#!/usr/bin/env bash
# The long fuzz run, on demand: builds the tested tree (build/<arch>, see tools/arch.sh) and runs
# every reader of tests/fuzz (or the one named) over ITERATIONS mutants (default 100,000) of seed
# SEED (default 1), MORVA_FUZZ_JOBS readers at a time (default 2), each input bounded by
# MORVA_FUZZ_TIMEOUT ms (default 10,000). Findings are saved in
# build/<arch>/fuzz-findings; copy one into tests/fuzz/findings/<reader>/ once it is mended, and
# every short run replays it first.
# Usage: tools/fuzz.sh [READER|all] [ITERATIONS] [SEED]
#        tools/fuzz.sh --replay READER FILE...
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
. "$SRC/tools/arch.sh"
morva_build "$SRC" "$MORVA_TEST_ARCH"
BUILD="$SRC/build/$MORVA_TEST_ARCH"
export WINE=$MORVA_WINE
"$SRC/tools/prefix.sh" start "$BUILD"
trap '"$SRC/tools/prefix.sh" stop "$BUILD"' EXIT
RUN="$SRC/tests/fuzz/run_fuzz.sh"

if [ "${1:-}" = --replay ]; then
  shift
  reader=$1
  shift
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
  exec bash "$RUN" "$BUILD" replay "$reader" "${files[@]}"
fi

reader=${1:-all} iterations=${2:-100000} seed=${3:-1}
if [ "$reader" = all ]; then
  readers=$(MORVA_WINEDEBUG=-all "$BUILD/wine-run" "$BUILD/bin/fuzz_readers.exe" list | tr -d '\r')
else
  readers=$reader
fi
logs=$(mktemp -d)
echo "Fuzzing the $MORVA_TEST_ARCH build: $iterations mutants of seed $seed per reader"
# Each reader's last line (its summary or its finding) is printed as it ends.
# MORVA_FUZZ_TIMEOUT (ms) replaces the hang bound of 30 s.
printf '%s\n' $readers | xargs -P "${MORVA_FUZZ_JOBS:-2}" -I{} bash -c \
  'bash "$0" "$1" run {} "$2" "$3" --timeout "$5" >"$4/{}.out" 2>"$4/{}.err"; echo "$?" >"$4/{}.status"; grep -E "^(FINDING|  input saved|fuzz )" "$4/{}.out" || tail -n 3 "$4/{}.out" "$4/{}.err"' \
  "$RUN" "$BUILD" "$iterations" "$seed" "$logs" "${MORVA_FUZZ_TIMEOUT:-30000}"
failed=0
for r in $readers; do [ "$(cat "$logs/$r.status")" = 0 ] || failed=$((failed + 1)); done
rm -rf "$logs"
echo "fuzz: $(echo $readers | wc -w) readers, $failed with findings"
[ $failed -eq 0 ]

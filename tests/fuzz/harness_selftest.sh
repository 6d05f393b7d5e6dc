#!/usr/bin/env bash
# The harness's self-test: each faulty reader of selftest_readers.cpp must be caught by its
# detector (a crash for the overread, a hang for the endless loop, a heap line for the double
# free) with the seed and iteration printed, the input saved and the saved input replaying to the
# same finding. A good reader's run of the same length finds nothing.
# Usage: harness_selftest.sh BUILD_DIR
set -u
BUILD=$1
HERE=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "$BUILD/scratch/fuzz-selftest-XXXXXX")
passed=0 failed=0

check() {  # READER KIND
  dir="$work/$1"
  mkdir -p "$dir"
  out=$(MORVA_FUZZ_FINDINGS="$dir" bash "$HERE/run_fuzz.sh" "$BUILD" run "$1" 200 7 --timeout 1500 2>"$dir/stderr")
  status=$?
  saved=$(ls "$dir"/*.bin 2>/dev/null | head -n 1)
  if [ $status -eq 1 ] && echo "$out" | grep -q "^FINDING reader=$1 kind=$2 .*seed=7:" && [ -n "$saved" ]; then
    replay=$(bash "$HERE/run_fuzz.sh" "$BUILD" replay "$1" "$saved" --timeout 1500 2>/dev/null)
    if [ $? -eq 1 ] && echo "$replay" | grep -q "^FINDING reader=$1 kind=$2 "; then
      echo "ok: $1 caught as $2: $(echo "$out" | head -n 1)"
      passed=$((passed + 1))
      return
    fi
    echo "FAILED: the saved input of $1 did not replay to a $2 finding: $replay"
  else
    echo "FAILED: $1 was not caught as $2 (status $status): $out"
    sed 's/^/  stderr: /' "$dir/stderr" | grep -v ':heap:' | head -n 5
  fi
  failed=$((failed + 1))
}

check selftest-overread crash
check selftest-loop hang
check selftest-doublefree heap
# A sound reader with the same options finds nothing.
if out=$(MORVA_FUZZ_FINDINGS="$work/sound" bash "$HERE/run_fuzz.sh" "$BUILD" run media 200 7 --timeout 1500 2>/dev/null); then
  echo "ok: a sound reader: $out"
  passed=$((passed + 1))
else
  echo "FAILED: the media reader gave a finding with the self-test's options: $out"
  failed=$((failed + 1))
fi
rm -rf "$work"
echo "harness self-test: $passed passed, $failed failed"
[ $failed -eq 0 ]

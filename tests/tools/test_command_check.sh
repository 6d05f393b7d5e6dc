#!/usr/bin/env bash
# The test command's choices, run on a small checkout of its own: tools/test.sh and tools/arch.sh
# as they are, cmake and ctest replaced by stand-ins that write down how they were called.
#   - a tree recorded as passed is not run again in a developer's checkout, but under CI (CI set)
#     it is built and every test runs, and the record is left alone;
#   - the tree whose programs the machine runs is built with its tests, the other without.
# Usage: test_command_check.sh SOURCE_DIR SCRATCH_DIR
set -uo pipefail
SRC=$1 WORK=$2/test_command
rm -rf "$WORK" && mkdir -p "$WORK" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

co=$WORK/checkout bin=$WORK/bin log=$WORK/calls.log deps=$WORK/deps
mkdir -p "$co/tools" "$bin" "$deps"
cp "$SRC/tools/test.sh" "$SRC/tools/arch.sh" "$co/tools/" && cp "$SRC/.gitignore" "$co/"
for f in setup.sh prefix.sh; do printf '#!/bin/sh\nexit 0\n' > "$co/tools/$f"; done
cat > "$bin/cmake" <<STUB
#!/bin/sh
echo "cmake \$*" >> "$log"
[ "\$1" = -S ] && mkdir -p "\$4"
exit 0
STUB
cat > "$bin/ctest" <<STUB
#!/bin/sh
echo "ctest \$*" >> "$log"
echo "100% tests passed, 0 tests failed out of 1"
STUB
chmod +x "$co"/tools/*.sh "$bin"/*
git -C "$co" init -q && git -C "$co" add -A &&
  git -C "$co" -c user.name=t -c user.email=t@t commit -qm checkout || { echo "FAIL: no git checkout"; exit 1; }
tree=$(git -C "$co" rev-parse 'HEAD^{tree}')

# Runs the test command in the checkout: "dev" without CI, "ci" with CI=true.
run() {
  : > "$log"
  local ci=()
  [ "$1" = ci ] && ci=(CI=true)
  env -u CI PATH="$bin:$PATH" MORVA_DEPS_ROOT="$deps" MORVA_TEST_ARCH=x86_64 "${ci[@]}" \
    timeout -k 5 60 bash "$co/tools/test.sh" > "$WORK/out.log" 2>&1
}

# A developer's checkout: the first run builds and tests and records the tree; the second skips.
run dev || fail "a passing run in a developer's checkout failed: $(head -c 300 "$WORK/out.log")"
grep -qx "$tree" "$deps/tested-trees" 2>/dev/null || fail "a passing run did not record its tree"
run dev || fail "the run of a recorded tree failed"
grep -q "^ctest" "$log" && fail "a developer's run of a recorded tree ran the tests again"
grep -q "passed every test already" "$WORK/out.log" || fail "a developer's run of a recorded tree did not say it passed"

# Under CI the same recorded tree is built and tested, and the record gets no line of it.
records=$(wc -l < "$deps/tested-trees")
run ci || fail "a passing run under CI failed: $(head -c 300 "$WORK/out.log")"
grep -q "^ctest" "$log" || fail "under CI a tree recorded as passed did not run its tests"
grep -q "passed every test already" "$WORK/out.log" && fail "under CI the record of passed trees was used"
[ "$(wc -l < "$deps/tested-trees")" = "$records" ] || fail "under CI the run wrote to the record of passed trees"

# Both trees are built; only the tested one (x86_64 here) has its test programs.
grep -q -- "-B $co/build/i686 .*-DMORVA_TESTS=OFF" "$log" || fail "the 32-bit tree was not configured without its tests"
grep -q -- "-B $co/build/x86_64 .*-DMORVA_TESTS=ON" "$log" || fail "the tested tree was not configured with its tests"
grep -q -- "--build $co/build/i686" "$log" || fail "the 32-bit tree was not built"
grep -q -- "^ctest --test-dir $co/build/x86_64 " "$log" || fail "the tests did not run in the tested tree"

[ $failures -eq 0 ] && rm -rf "$WORK"
echo "$failures failure(s)"
[ $failures -eq 0 ]

#!/usr/bin/env bash
# Runs the fuzz harness under the build tree's Wine prefix with Wine's heap checker on. The
# checker writes to the process's standard error, which goes to a file the harness reads after
# every input (--stderr-log); the file is shown afterwards.
# Usage: run_fuzz.sh BUILD_DIR run READER ITERATIONS|short SEED [harness options...]
#        run_fuzz.sh BUILD_DIR replay READER FILE... [harness options...]
# Findings are saved in $MORVA_FUZZ_FINDINGS (default BUILD_DIR/fuzz-findings).
set -u
BUILD=$1 COMMAND=$2 READER=$3
shift 3
SRC=$(cd "$(dirname "$0")/../.." && pwd)
win() { echo "Z:$(echo "$1" | tr / '\\')"; }
findings=${MORVA_FUZZ_FINDINGS:-$BUILD/fuzz-findings}
mkdir -p "$findings" "$BUILD/scratch"
log=$(mktemp "$BUILD/scratch/fuzz-$READER-XXXXXX.log")
# Readers of files get each input as a scratch file: in memory where the machine has a tmpfs.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=$(mktemp -d /dev/shm/morva-fuzz-XXXXXX); else scratch=$(mktemp -d "$BUILD/scratch/fuzz-XXXXXX"); fi
args=("$COMMAND" "$READER")
if [ "$COMMAND" = run ]; then
  if [ "$1" = short ]; then args+=(--short); else args+=(--iterations "$1"); fi
  args+=(--seed "$2" --fixtures "$(win "$SRC/tests/fuzz/findings")" --findings "$(win "$findings")")
  shift 2
fi
for a in "$@"; do
  case "$a" in
    /*) args+=("$(win "$a")") ;;  # a file to replay
    *) args+=("$a") ;;
  esac
done
MORVA_WINEDEBUG=-all,err+heap,warn+heap "$BUILD/wine-run" "$BUILD/bin/fuzz_readers.exe" "${args[@]}" \
  --source "$(win "$SRC")" --stderr-log "$(win "$log")" --scratch "$(win "$scratch")" 2>>"$log"
status=$?
cat "$log" >&2
rm -rf "$log" "$scratch"
exit $status

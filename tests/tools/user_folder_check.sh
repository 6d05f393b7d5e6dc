#!/usr/bin/env bash
# What a user saves outlives every build: the build's own copy step (run after morva.exe is
# linked) puts the shipped files beside the program only where none exist, and tools/run.sh seeds
# the user's folder once and then leaves it alone. Also seeds the folder the first-run program
# test works in (FIRST_FOLDER), as run.sh seeds a new user's.
# Usage: user_folder_check.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -uo pipefail
SRC=$1 BUILD=$2 WORK=$3/user_folder
rm -rf "$WORK" && mkdir -p "$WORK" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shipped=$SRC/app/morva/shipped
saved='definitions(morva_version = 1.87).

custom(custom_menu_strings = []).

diagram_definition(file = "Z:\\home\\user\\mine.def").
'

# ---- The build's copy step, taken from the build's own rules, aimed at a folder of the test's ----
step=$(grep -o '[^&;]*CopyMissing\.cmake' "$BUILD/build.ninja" | head -n 1)
if [ -z "$step" ]; then
  fail "the build runs no copy step of the shipped files after linking morva.exe"
else
  bin=$WORK/bin
  mkdir -p "$bin"
  printf '%s' "$saved" > "$bin/diagrams.def"
  echo "a type the user changed" > "$bin/blocks.def"
  run_step() { eval "${step//-DTO=$BUILD\/bin/-DTO=$bin}"; }
  run_step || fail "the copy step failed"
  [ "$(cat "$bin/diagrams.def")" = "$(printf '%s' "$saved")" ] || fail "the copy step replaced the saved definition list"
  [ "$(cat "$bin/blocks.def")" = "a type the user changed" ] || fail "the copy step replaced a saved type"
  for file in "$shipped"/*; do
    name=$(basename "$file")
    [ "$name" = diagrams.def ] || [ "$name" = blocks.def ] || cmp -s "$file" "$bin/$name" ||
      fail "the copy step did not put the shipped $name beside the program"
  done
  # Linked again: the same.
  run_step || fail "the copy step failed the second time"
  [ "$(cat "$bin/diagrams.def")" = "$(printf '%s' "$saved")" ] || fail "a second build replaced the saved definition list"
fi

# ---- run.sh's user folder ----
. "$SRC/tools/run-setup.sh"
[ "$(env -u MORVA_USER_DIR HOME=/home/u XDG_DATA_HOME= bash -c ". '$SRC/tools/run-setup.sh'; morva_user_folder")" = /home/u/.local/share/morva ] ||
  fail "the user's folder is not in ~/.local/share by default"
[ "$(env -u MORVA_USER_DIR HOME=/home/u XDG_DATA_HOME=/data bash -c ". '$SRC/tools/run-setup.sh'; morva_user_folder")" = /data/morva ] ||
  fail "the user's folder does not follow XDG_DATA_HOME"
case "$(MORVA_USER_DIR=/elsewhere morva_user_folder)" in /elsewhere) ;; *) fail "MORVA_USER_DIR does not name the folder" ;; esac

user=$WORK/user
morva_seed_user_folder "$user" "$shipped" || fail "seeding failed"
for file in "$shipped"/*; do
  cmp -s "$file" "$user/$(basename "$file")" || fail "the new user's folder lacks the shipped $(basename "$file")"
done
# The user saves a list and deletes an example type: neither a second seeding nor a new shipped
# file changes the folder.
printf '%s' "$saved" > "$user/diagrams.def"
rm "$user/blocks.def"
mkdir -p "$WORK/newer" && cp "$shipped"/* "$WORK/newer/" && echo "new" > "$WORK/newer/later.def"
morva_seed_user_folder "$user" "$WORK/newer" || fail "seeding again failed"
[ "$(cat "$user/diagrams.def")" = "$(printf '%s' "$saved")" ] || fail "seeding again replaced the saved list"
[ -e "$user/blocks.def" ] && fail "seeding again brought back a type the user deleted"
[ -e "$user/later.def" ] && fail "seeding again added files to a seeded folder"
# A folder that has a list of its own before its first seeding keeps it.
own=$WORK/own
mkdir -p "$own" && printf '%s' "$saved" > "$own/diagrams.def"
morva_seed_user_folder "$own" "$shipped"
[ "$(cat "$own/diagrams.def")" = "$(printf '%s' "$saved")" ] || fail "seeding replaced a list the folder had"
cmp -s "$shipped/flowchart.def" "$own/flowchart.def" || fail "seeding did not add the example types beside a user's list"

# A list an earlier version let the user save beside the program becomes the new folder's list; an
# unchanged shipped list or one naming no files does not, and a seeded folder keeps its own.
build=$WORK/build && mkdir -p "$build/bin"
for case in "saved:$saved" "shipped:$(cat "$shipped/diagrams.def")" 'empty:definitions(morva_version = 1.87).'; do
  name=${case%%:*} list=${case#*:}
  printf '%s\n' "$list" > "$build/bin/diagrams.def"
  rm -rf "$WORK/taken"
  morva_take_earlier_list "$WORK/taken" "$build" "$shipped"
  morva_seed_user_folder "$WORK/taken" "$shipped"
  if [ "$name" = saved ]; then
    [ "$(cat "$WORK/taken/diagrams.def")" = "$(printf '%s' "$saved")" ] || fail "the list saved beside the program was not taken"
  else
    cmp -s "$shipped/diagrams.def" "$WORK/taken/diagrams.def" || fail "the $name list beside the program replaced the shipped one"
  fi
done
printf 'definitions(morva_version = 1.87).\n\ndiagram_definition(file = "other.def").\n' > "$build/bin/diagrams.def"
morva_take_earlier_list "$user" "$build" "$shipped"
[ "$(cat "$user/diagrams.def")" = "$(printf '%s' "$saved")" ] || fail "a seeded folder's list changed"

# The folder the first-run program test starts Morva in, seeded as a new user's.
first=$3/first_user_folder
rm -rf "$first"
morva_seed_user_folder "$first" "$shipped" || fail "seeding the first-run folder failed"

[ $failures -eq 0 ] && echo "the shipped files reach the program's folder and the user's folder without replacing saved ones"
exit $failures

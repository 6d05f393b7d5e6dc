# Sourced by tools/run.sh (and its test): what it prepares before it starts the program.
#
# The user's folder holds what Morva saves for the user (the definition list, diagram types,
# symbol libraries, indexes) and the Wine prefix with the settings: outside the checkout's build
# tree, so no build, clean or new checkout touches it. MORVA_USER_DIR names another folder.
morva_user_folder() {
  echo "${MORVA_USER_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/morva}"
}

# Seeds the user's folder FOLDER once from the shipped files in SHIPPED: a file the folder lacks
# is copied, one it has is never replaced, and once seeded the folder is left alone (a shipped
# file the user deleted does not come back).
# Usage: morva_seed_user_folder FOLDER SHIPPED
morva_seed_user_folder() {
  local folder=$1 shipped=$2 file
  [ -f "$folder/.morva-seeded" ] && return 0
  mkdir -p "$folder"
  for file in "$shipped"/*; do
    [ -f "$file" ] || continue
    [ -e "$folder/$(basename "$file")" ] || cp "$file" "$folder/"
  done
  touch "$folder/.morva-seeded"
}

# Before its first seeding, the user's folder FOLDER takes the definition list an earlier version
# let the user save beside the program (BUILD/bin/diagrams.def), when that list names files and is
# not the shipped one (SHIPPED/diagrams.def): the types it names stay where they were saved.
# Usage: morva_take_earlier_list FOLDER BUILD SHIPPED
morva_take_earlier_list() {
  local folder=$1 earlier=$2/bin/diagrams.def shipped=$3/diagrams.def
  [ -f "$folder/.morva-seeded" ] || [ -e "$folder/diagrams.def" ] && return 0
  [ -f "$earlier" ] && grep -q 'file *=' "$earlier" && ! cmp -s "$earlier" "$shipped" || return 0
  mkdir -p "$folder" && cp "$earlier" "$folder/diagrams.def"
}

# Makes the Wine prefix PREFIX once (with the loader MORVA_WINE) and gives it a PostScript printer,
# "Morva PostScript File", whose pages land in the file PAGES; the printer's installer is
# BUILD/bin/setup_printer.exe. Exports WINEPREFIX and Wine's quiet settings.
# Usage: morva_run_prefix PREFIX PAGES BUILD
morva_run_prefix() {
  local prefix=$1 pages=$2 build=$3
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$prefix/.morva-ready" ]; then
    "$MORVA_WINE" wineboot -i >/dev/null 2>&1
    touch "$prefix/.morva-ready"
  fi
  if [ ! -f "$prefix/.morva-printer" ] && [ -f "$build/bin/setup_printer.exe" ]; then
    "$MORVA_WINE" reg add 'HKCU\Software\Wine\Printing\Spooler' /v 'LPT1:' /d "$pages" /f >/dev/null 2>&1
    if "$MORVA_WINE" "$build/bin/setup_printer.exe" "Morva PostScript File" </dev/null; then
      touch "$prefix/.morva-printer"
    else
      echo "The PostScript printer could not be installed: printing and previewing will not work." >&2
    fi
  fi
}

#!/usr/bin/env bash
# Builds the script engine (CLIPS 6.30) and GNU regex for the target, once, into DEST.
# Usage: build-deps.sh DEST [HOST]
set -euo pipefail
DEST=$(realpath -m "$1")
HOST=${2:-i686-w64-mingw32}
JOBS=$(nproc)
mkdir -p "$DEST"

build_clips() {
  [ -f "$DEST/clips/lib/libclips.a" ] && return 0
  local work="$DEST/clips-src"
  rm -rf "$work"; mkdir -p "$work"
  ( cd "$work" && apt-get source --download-only clips >/dev/null 2>&1 || true )
  local tarball
  tarball=$(ls "$work"/clips_6.30*.orig.tar.* 2>/dev/null | head -n1 || true)
  if [ -z "$tarball" ]; then
    echo "build-deps: the clips source package could not be downloaded (deb-src entries missing?)" >&2
    return 1
  fi
  tar -C "$work" -xf "$tarball"
  local core
  core=$(dirname "$(find "$work" -name clips.h -not -name '._*' | head -n1)")
  mkdir -p "$DEST/clips/obj" "$DEST/clips/lib" "$DEST/clips/include"
  find "$core" -maxdepth 1 -name '*.c' -not -name '._*' -not -name main.c -not -name userfunctions.c -print0 |
    xargs -0 -P "$JOBS" -I{} sh -c '$0-gcc -O2 -w -DGENERIC=1 -DALLOW_ENVIRONMENT_GLOBALS=1 -c "$1" -o "$2/$(basename "$1" .c).o"' "$HOST" {} "$DEST/clips/obj"
  rm -f "$DEST/clips/lib/libclips.a.tmp"
  $HOST-ar rcs "$DEST/clips/lib/libclips.a.tmp" "$DEST"/clips/obj/*.o
  find "$core" -maxdepth 1 -name '*.h' -not -name '._*' -exec cp {} "$DEST/clips/include/" \;
  mv "$DEST/clips/lib/libclips.a.tmp" "$DEST/clips/lib/libclips.a"
  rm -rf "$work" "$DEST/clips/obj"
}

build_regex() {
  [ -f "$DEST/regex/lib/libgnu.a" ] && return 0
  local src="$DEST/regex-src" bld="$DEST/regex-build"
  rm -rf "$src" "$bld" "$DEST/regex"
  gnulib-tool --create-testdir --dir="$src" --without-tests regex >/dev/null 2>&1
  mkdir -p "$bld"
  ( cd "$bld" && "$src/configure" --host=$HOST --disable-threads -q >/dev/null && make -s -j"$JOBS" >/dev/null 2>&1 )
  mkdir -p "$DEST/regex/lib" "$DEST/regex/include"
  cp "$bld/gllib/libgnu.a" "$DEST/regex/lib/libgnu.a.tmp"
  cp "$bld/config.h" "$DEST/regex/include/config.h"
  # Only the interface header: gnulib's other replacement headers would shadow the system's.
  cp "$src/gllib/regex.h" "$DEST/regex/include/regex.h"
  cat > "$DEST/regex/include/gnuregex.h" <<'H'
/* GNU regex for the target: the configuration maps the entry points to the library's names. */
#ifndef MORVA_GNUREGEX_H
#define MORVA_GNUREGEX_H
#include "config.h"
#include "regex.h"
#endif
H
  mv "$DEST/regex/lib/libgnu.a.tmp" "$DEST/regex/lib/libgnu.a"
  rm -rf "$src" "$bld"
}

build_clips
build_regex

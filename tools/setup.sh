#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. A quick no-op once done.
set -euo pipefail

PACKAGES=(
  cmake make ninja-build ccache
  g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev mingw-w64-tools
  g++-mingw-w64-x86-64 gcc-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine32 wine64 xvfb xauth imagemagick fonts-wine
  gnulib autoconf automake
  doctest-dev ghostscript dpkg-dev libwmf-bin
  python3-pil  # decodes the HTML viewer's picture fixtures (tests/addons/fixtures)
  graphviz  # dot, which the graph layout benchmark compares with
  unrtf  # reads back the RTF picture groups the diagram script functions write
  # ODBC: the driver manager and the SQLite driver for both builds' Wine, and sqlite3 to read back
  libodbc2:i386 libodbcinst2:i386 libsqliteodbc:i386 libodbc2 libodbcinst2 libsqliteodbc sqlite3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Source entries are needed for the script engine's source package.
need_src=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  need_src=1
fi
if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && dpkg --print-foreign-architectures | grep -q i386; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -q i386 || dpkg --add-architecture i386

if [ $need_src -eq 1 ]; then
  # Derive source entries from the machine's own binary entries.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    case "$f" in *morva-src*) continue;; esac
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >> /etc/apt/sources.list.d/morva-src.sources
    echo >> /etc/apt/sources.list.d/morva-src.sources
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/morva-src.list || true
  fi
fi

apt-get update -q
apt-get install -y -q --no-install-recommends "${PACKAGES[@]}"

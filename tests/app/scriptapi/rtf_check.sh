#!/bin/sh
# Debian's unrtf reads every RTF document app/scriptapi/rtf_pictures wrapped around a picture
# group it converted: the groups are sound RTF, not text only this program reads.
# Usage: rtf_check.sh SCRATCH_FOLDER
set -eu
dir="$1/scriptapi_rtf"
command -v unrtf >/dev/null || { echo "unrtf is not installed"; exit 1; }
count=0
for doc in "$dir"/*.doc.rtf; do
  [ -f "$doc" ] || continue
  out=$(unrtf --text "$doc" 2>&1) || { echo "unrtf failed on $doc: $out"; exit 1; }
  if echo "$out" | grep -qi "error"; then echo "unrtf on $doc: $out"; exit 1; fi
  count=$((count + 1))
done
[ "$count" -ge 7 ] || { echo "only $count documents in $dir"; exit 1; }
echo "unrtf read $count picture documents"

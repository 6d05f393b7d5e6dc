#!/usr/bin/env bash
# The small volume of the full-disk tests: "mount DIR" mounts a 64 KB tmpfs on DIR and leaves the
# file "mounted" in it; "unmount DIR" takes it away. Mounting needs root; elsewhere DIR holds the
# file "skipped" with the reason, and the tests that want the volume say so and skip it.
set -u
action=$1 dir=$2
case "$action" in
  mount)
    mkdir -p "$dir"
    mountpoint -q "$dir" && umount "$dir"
    rm -f "$dir/skipped"
    if [ "$(id -u)" != 0 ]; then
      echo "not root: the small volume is not mounted" | tee "$dir/skipped"
    elif ! why=$(mount -t tmpfs -o size=64k,mode=0777 morva-small "$dir" 2>&1); then
      echo "mount failed: $why" | tee "$dir/skipped"
    else
      touch "$dir/mounted"
      echo "small volume mounted on $dir"
    fi ;;
  unmount)
    if mountpoint -q "$dir"; then umount "$dir"; fi
    rm -f "$dir/skipped" ;;
  *) echo "usage: $0 mount|unmount DIR" >&2; exit 2 ;;
esac
exit 0

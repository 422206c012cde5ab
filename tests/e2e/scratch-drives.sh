#!/usr/bin/env bash
# The end-to-end tests' two scratch drives, set up before and removed after
# them (a CTest fixture: the removal runs also when the tests fail):
#   FULL_LETTER:  a small tmpfs, to fill up while the product is unpacked;
#   RO_LETTER:    a tmpfs mounted read-only, holding one empty directory
#                 "existing", where creating anything is refused (as root
#                 too: the permission bits would not stop root).
# Each is mounted under ROOT and mapped to its drive letter through the Wine
# prefix's dosdevices links. Mounting needs root (sudo otherwise).
#
#   scratch-drives.sh setup|remove ROOT PREFIX FULL_LETTER RO_LETTER FULL_SIZE
set -euo pipefail
action=${1:?usage: scratch-drives.sh setup|remove ROOT PREFIX FULL RO SIZE}
root=$2 prefix=$3 full_letter=$4 ro_letter=$5 full_size=$6
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

full="$root/full"
readonly_dir="$root/readonly"

remove() {
  local letter link
  for letter in "$full_letter" "$ro_letter"; do
    link="$prefix/dosdevices/${letter,,}"
    # Only links this script made: they point into ROOT.
    if [ -L "$link" ] && [[ "$(readlink "$link")" == "$root"/* ]]; then
      rm -f "$link"
    fi
  done
  local dir
  for dir in "$full" "$readonly_dir"; do
    if mountpoint -q "$dir"; then
      $SUDO umount "$dir"
    fi
    if [ -d "$dir" ]; then rmdir "$dir"; fi
  done
  if [ -d "$root" ]; then rmdir "$root" 2>/dev/null || true; fi
}

setup() {
  # A run that was killed may have left its drives behind.
  remove
  "$(dirname "$0")/../../tools/wine-prefix.sh" "$prefix"
  local letter
  for letter in "$full_letter" "$ro_letter"; do
    if [ -e "$prefix/dosdevices/${letter,,}" ]; then
      echo "scratch-drives: drive $letter is taken in $prefix" >&2
      exit 1
    fi
  done
  mkdir -p "$full" "$readonly_dir"
  $SUDO mount -t tmpfs -o "size=$full_size,mode=0755" norvane-e2e-full "$full"
  $SUDO mount -t tmpfs -o size=64k,mode=0755 norvane-e2e-readonly "$readonly_dir"
  mkdir "$readonly_dir/existing"
  $SUDO mount -o remount,ro "$readonly_dir"
  ln -s "$full" "$prefix/dosdevices/${full_letter,,}"
  ln -s "$readonly_dir" "$prefix/dosdevices/${ro_letter,,}"
}

case "$action" in
  setup) setup ;;
  remove) remove ;;
  *) echo "scratch-drives: unknown action $action" >&2; exit 2 ;;
esac

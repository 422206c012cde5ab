#!/usr/bin/env bash
# Fetches Debian's minizip source package into DIR and unpacks it with
# dpkg-source, so that Debian's patches are applied. Prints the unpacked
# source directory. Quick when DIR already holds it.
set -euo pipefail
dir=${1:?usage: fetch-minizip.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
found=""; [ -f "$dir/src/unzip.c" ] && found="$dir/src"
if [ -n "$found" ]; then echo "$found"; exit 0; fi
cd "$dir"
rm -rf download && mkdir download && cd download
apt-get source --download-only -qq minizip >/dev/null 2>&1 || {
  echo "fetch-minizip: 'apt-get source minizip' failed: run tools/bootstrap.sh first (it adds deb-src entries)" >&2
  exit 1
}
dsc=$(ls ./*.dsc | head -n1)
dpkg-source --no-check -x "$dsc" "$dir/src" >/dev/null
cd "$dir"
found=$(find "$dir/src" -maxdepth 2 -name unzip.c -printf '%h\n' | head -n1)
[ -n "$found" ] || { echo "fetch-minizip: no unzip.c in the unpacked source" >&2; exit 1; }
echo "$found"

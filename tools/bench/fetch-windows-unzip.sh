#!/usr/bin/env bash
# Cross-builds Info-ZIP UnZip for Windows from Debian's unzip source package
# into DIR with the project's mingw toolchain, for the benchmark's comparison
# on the same Wine. Prints the path of unzip.exe. Quick when DIR holds it.
#
# The source package of the security update cannot be fetched, so the
# version of the main archive is asked for by name.
set -euo pipefail
dir=${1:?usage: fetch-windows-unzip.sh DIR}
version=6.0-28
triplet=i686-w64-mingw32
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
exe="$dir/src/unzip.exe"
if [ -f "$exe" ]; then echo "$exe"; exit 0; fi
cd "$dir"
rm -rf download src && mkdir download && cd download
apt-get source --download-only -qq "unzip=$version" >/dev/null 2>&1 || {
  echo "fetch-windows-unzip: 'apt-get source unzip=$version' failed: run tools/bootstrap.sh first (it adds deb-src entries)" >&2
  exit 1
}
dpkg-source --no-check -x "unzip_$version.dsc" "$dir/src" >/dev/null
cd "$dir/src"
# unzpriv.h defines CR (13) before the two Windows sources include
# <windows.h>, whose current headers have a bit-field named CR: keep the
# macro out of the way for the length of that include.
for source in win32/nt.c win32/win32.c; do
  sed -i 's|^#include <windows.h>\(.*\)$|#pragma push_macro("CR")\n#undef CR\n#include <windows.h>\1\n#pragma pop_macro("CR")|' "$source"
  grep -q 'pop_macro("CR")' "$source" || { echo "fetch-windows-unzip: $source: no <windows.h> include to patch" >&2; exit 1; }
done
# NOASM: the C code for CRC-32 instead of the assembler one. CC_CPU_OPT is
# emptied: the makefile's -mcpu is gone from current compilers.
make -f win32/Makefile.gcc -j"$(nproc)" NOASM=1 CC_CPU_OPT= \
  CC="$triplet-gcc-posix" AS="$triplet-gcc-posix" LD="$triplet-gcc-posix" \
  AR="$triplet-ar" RC="$triplet-windres" unzip.exe >"$dir/build.log" 2>&1 || {
  echo "fetch-windows-unzip: the build failed; see $dir/build.log" >&2
  exit 1
}
echo "$exe"

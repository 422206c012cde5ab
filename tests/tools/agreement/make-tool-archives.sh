#!/usr/bin/env bash
# make-tool-archives.sh OUT CHECKER
# Packs one small product tree with GBK names (code page 936 bytes on disk)
# with the archivers users have: Info-ZIP zip (also streamed, with data
# descriptors), 7-Zip and bsdtar (which, in a UTF-8 locale, marks GBK names
# UTF-8 and writes data descriptors). Each archive must pass
# norvane-check-archive (CHECKER). Writes OUT/*.zip and OUT/tree.txt, the
# tree every archive must install: one line per entry, "D <name>" or
# "F <name> <content>", name and content in hex, names relative with "/".
set -euo pipefail
out=$1
checker=$2
rm -rf "$out"
mkdir -p "$out/src"
cd "$out/src"

documents=$'\xce\xc4\xb5\xb5' # 文档
notes=$'\xcb\xb5\xc3\xf7'     # 说明
trail5c=$'\x81\x5c'           # 乗, whose second byte is 0x5C
deep=$'\xc9\xee'              # 深

mkdir -p "Norvane/bin" "Norvane/$documents/$trail5c" "Norvane/$trail5c/$deep/$deep"
printf 'MZ\x90\x00 Norvane stand-in program\n' >Norvane/Norvane.exe
for i in $(seq 1 200); do printf 'Norvane readme line %d\r\n' "$i"; done >Norvane/readme.txt
for i in $(seq 1 40); do printf '%s %d\r\n' "$notes" "$i"; done >"Norvane/$documents/$notes.txt"
printf 'x' >"Norvane/$documents/$trail5c/a.txt"
printf '%s' "$deep" >"Norvane/$trail5c/$deep/$deep/$notes.log"
: >Norvane/empty.cfg
# Poorly compressible bytes, the same on every run.
LC_ALL=C awk 'BEGIN { s = 7; for (i = 0; i < 6000; i++) { s = (s * 1103515245 + 12345) % 2147483648; printf "%c", int(s / 65536) % 256 } }' >Norvane/bin/media.bin

hex() { od -An -tx1 -v | tr -d ' \n'; }
LC_ALL=C find Norvane -mindepth 0 | LC_ALL=C sort | while IFS= read -r path; do
  if [ -d "$path" ]; then
    printf 'D %s\n' "$(printf '%s' "$path" | hex)"
  else
    printf 'F %s %s\n' "$(printf '%s' "$path" | hex)" "$(hex <"$path")"
  fi
done >"$out/tree.txt"

LC_ALL=C zip -qr -X "$out/info-zip.zip" Norvane
# Written to a pipe, zip cannot seek back: data descriptors follow the data.
LC_ALL=C find Norvane | LC_ALL=C sort | LC_ALL=C zip -q -X -@ - | cat >"$out/info-zip-streamed.zip"
LC_ALL=C 7zz a -tzip -bso0 -bsp0 "$out/7-zip.zip" Norvane
LC_ALL=C.UTF-8 bsdtar --format zip -cf "$out/bsdtar.zip" Norvane

for archive in "$out"/*.zip; do
  "$checker" "$archive"
done

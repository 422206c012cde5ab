#!/usr/bin/env bash
# Builds the release twice, from two copies of this tree at different paths,
# one after the other (so at different times), the second in another time
# zone and locale, and compares what the build ships and what goes into it:
# NorvaneSetup.exe, Norvane.exe, the product archive, the drawn icon, the
# payload and resource objects. Prints "same" or "DIFFERS" for each and, for a
# program that differs, the header fields and sections that do. Exit 0 when
# everything is the same, 1 when anything differs, 2 when a build fails.
#
#   tools/check-reproducible.sh [--keep] [WORKDIR]
#
# The copies hold the tree's tracked and untracked, not ignored, files as they
# are in the working tree (uncommitted edits included). WORKDIR (default: a
# new folder under $TMPDIR or /tmp) is removed afterwards unless --keep is
# given or something differs. Too slow for the test command; run it by hand.
set -euo pipefail

keep=0
if [ "${1:-}" = "--keep" ]; then
  keep=1
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/norvane-repro.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# Different depths and name lengths, so that an embedded path shows as a
# difference in length as well as in content.
first=$work/a/norvane
second=$work/second-copy-of-the-tree/at/another/path/norvane

bash "$root/tools/bootstrap.sh"

commit=$(git -C "$root" rev-parse --short HEAD)
dirty=""
if [ -n "$(git -C "$root" status --porcelain)" ]; then dirty=" plus uncommitted edits"; fi
echo "check-reproducible: commit $commit$dirty, in $work"

copy_tree() {
  local dest=$1
  rm -rf "$dest"
  mkdir -p "$dest"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$dest"
}

# build_release SOURCE [env assignments...]
build_release() {
  local src=$1
  shift
  local log=$src.log
  echo "check-reproducible: building in $src"
  if ! env "$@" cmake -S "$src" -B "$src/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-i686-mingw.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 ||
    ! env "$@" cmake --build "$src/build" --target NorvaneSetup >>"$log" 2>&1; then
    echo "check-reproducible: the build in $src failed; its log: $log" >&2
    tail -n 20 "$log" >&2
    exit 2
  fi
}

copy_tree "$first"
copy_tree "$second"
build_release "$first"
build_release "$second" TZ=Asia/Shanghai LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

# Differences of two PE files: header fields, then each section's bytes.
explain_pe() {
  local a=$1 b=$2 sections section
  diff <(i686-w64-mingw32-objdump -p "$a" | sed -n '/^Characteristics/,/^LoaderFlags/p') \
    <(i686-w64-mingw32-objdump -p "$b" | sed -n '/^Characteristics/,/^LoaderFlags/p') |
    sed -n 's/^[<>]/    header &/p' || true
  sections=$(i686-w64-mingw32-objdump -h "$a" | awk '$1 ~ /^[0-9]+$/ {print $2}')
  for section in $sections; do
    if ! cmp -s <(i686-w64-mingw32-objcopy -O binary --only-section="$section" "$a" /dev/stdout) \
      <(i686-w64-mingw32-objcopy -O binary --only-section="$section" "$b" /dev/stdout); then
      echo "    section $section differs"
    fi
  done
  echo "    first differing bytes (offset, octal a, octal b):"
  cmp -l "$a" "$b" 2>/dev/null | head -n 8 | sed 's/^/      /' || true
}

status=0
compare() {
  local what=$1 rel=$2
  local a=$first/build/$rel b=$second/build/$rel
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    printf '%-34s MISSING (%s)\n' "$what" "$rel"
    status=1
  elif cmp -s "$a" "$b"; then
    printf '%-34s same     %10d bytes  %s\n' "$what" "$(stat -c %s "$a")" "$(sha256sum <"$a" | cut -c1-16)"
  else
    printf '%-34s DIFFERS  %10d / %d bytes\n' "$what" "$(stat -c %s "$a")" "$(stat -c %s "$b")"
    case "$rel" in *.exe) explain_pe "$a" "$b" ;; esac
    status=1
  fi
}

compare NorvaneSetup.exe app/NorvaneSetup.exe
compare Norvane.exe payload/product/Norvane.exe
compare "product archive Norvane.zip" payload/Norvane.zip
compare "icon NorvaneIcon.ico" app/NorvaneIcon.ico
compare "payload object ArchiveBytes" payload/CMakeFiles/norvane_payload.dir/ArchiveBytes.S.obj
compare "resource object NorvaneSetup.rc" app/CMakeFiles/NorvaneSetup.dir/NorvaneSetup.rc.res

if [ "$status" -eq 0 ]; then
  echo "check-reproducible: PASSED: both builds gave the same bytes"
  if [ "$keep" -eq 0 ]; then rm -rf "$work"; fi
else
  echo "check-reproducible: FAILED: the builds differ; both trees are kept in $work"
fi
exit "$status"

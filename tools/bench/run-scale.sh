#!/usr/bin/env bash
# The scale benchmark: the installer against an NSIS installer of the same
# product (Debian's makensis, SetCompressor zlib, File /r of the same tree,
# CreateShortcut on the desktop), both whole processes started with
# "/S /D=DIR" under the same Wine into fresh directories, in alternating
# order, for three products:
#   default  the build's own product archive
#   files    20,000 small product-like files in 200 folders
#   large    1 GiB of incompressible data in 4 files, stored
# Each product is made here (tools/bench/make-scale-product.py) and embedded
# through NORVANE_PRODUCT_ARCHIVE in a build directory of its own,
# <build>/scale/<product>/build (the default product uses the main build's
# installer). Both installations are checked against the product's tree and
# for the desktop shortcut. Prints, per product, the medians and
# "ratio installer / NSIS zlib (median of N pairs): X"; exits non-zero when a
# tree or a shortcut is wrong. Figures only, not a test.
#
# The large product needs about 6 GiB of disk while it runs (its tree, its
# archive, its installer, the peer, one installation of each and the
# installer's archive copy in the temporary directory); its files are removed
# at the end unless NORVANE_SCALE_KEEP=1.
#
# usage: tools/bench/run-scale.sh [PAIRS]     (default 5)
#   NORVANE_BUILD_DIR       build directory (default: <repo>/build)
#   NORVANE_SCALE_PRODUCTS  products to measure (default: "default files large")
#   NORVANE_SCALE_KEEP      1: keep the large product's files for the next run
set -euo pipefail
. "$(dirname "$0")/../common.sh"

pairs=${1:-5}
products=${NORVANE_SCALE_PRODUCTS:-default files large}
norvane_build >/dev/null
bash "$NORVANE_ROOT/tools/bootstrap.sh" --bench

scale=$NORVANE_BUILD_DIR/scale
program=$NORVANE_BUILD_DIR/payload/product/Norvane.exe
default_archive=$(sed -n 's/^NORVANE_PRODUCT_ARCHIVE_FILE:INTERNAL=//p' "$NORVANE_BUILD_DIR/CMakeCache.txt")
desktop=$NORVANE_PREFIX/drive_c/users/$(id -un)/Desktop
temp_copy=$NORVANE_PREFIX/drive_c/users/$(id -un)/AppData/Local/Temp/Norvane.zip
[ -f "$program" ] || { echo "run-scale: no $program" >&2; exit 1; }
mkdir -p "$scale"

cleanup() {
  rm -rf "$scale"/*/run
  if [[ " $products " == *" large "* ]] && [ "${NORVANE_SCALE_KEEP:-0}" != 1 ]; then
    rm -rf "$scale/large"
    rm -f "$temp_copy"
  fi
  norvane_stop
}
trap cleanup EXIT

# Unix paths as the Wine process sees them (drive Z: is the Unix root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

median() {
  sort -n | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.3f", m }'
}

# The installer with ARCHIVE embedded, built in DIR (configured once; later
# runs rebuild only what a changed archive touches).
build_installer() {
  local dir=$1 archive=$2
  if [ ! -f "$dir/build.ninja" ]; then
    # The unpacked minizip source of the main build, instead of a new fetch.
    mkdir -p "$dir/_deps"
    cp -a "$NORVANE_BUILD_DIR/_deps/minizip" "$dir/_deps/"
    cmake -S "$NORVANE_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$NORVANE_ROOT/cmake/toolchain-i686-mingw.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DNORVANE_PRODUCT_ARCHIVE="$archive" >/dev/null
  fi
  cmake --build "$dir" --target NorvaneSetup >/dev/null
}

# The NSIS peer of the tree TREE/Norvane as OUT, made again only when SOURCE
# (the product's archive) is newer. The shortcut matches the installer's:
# target Norvane\Norvane.exe, working directory Norvane\ (the output path at
# CreateShortcut), the target's first icon.
build_peer() {
  local tree=$1 out=$2 source=$3
  [ -f "$out" ] && [ "$out" -nt "$source" ] && return 0
  cat >"$out.nsi" <<EOF
Unicode true
SetCompressor zlib
Name "Norvane"
OutFile "$out"
InstallDir "\$TEMP\\Norvane"
RequestExecutionLevel user
Section
  SetOutPath "\$INSTDIR"
  File /r "$tree/Norvane"
  SetOutPath "\$INSTDIR\\Norvane"
  CreateShortcut "\$DESKTOP\\Norvane.lnk" "\$INSTDIR\\Norvane\\Norvane.exe" "" "\$INSTDIR\\Norvane\\Norvane.exe" 0
SectionEnd
EOF
  makensis -V1 "$out.nsi" >/dev/null
}

# Wall time in milliseconds of one whole process; its exit code must be 0
# and it must leave the desktop shortcut.
process_ms() {
  local start end status=0
  rm -f "$desktop/Norvane.lnk"
  start=$(date +%s%N)
  "$NORVANE_BUILD_DIR/wine-exec.sh" "$@" </dev/null >/dev/null 2>&1 || status=$?
  end=$(date +%s%N)
  if [ "$status" -ne 0 ]; then
    echo "run-scale: '$*' exited with $status" >&2
    return 1
  fi
  if [ ! -f "$desktop/Norvane.lnk" ]; then
    echo "run-scale: '$*' left no desktop shortcut" >&2
    return 1
  fi
  awk -v t=$(( (end - start) / 1000 )) 'BEGIN { printf "%.1f", t / 1000 }'
}

tree_check() {
  local name=$1 tree=$2 installed=$3
  if diff -r "$tree/Norvane" "$installed/Norvane" >/dev/null; then
    echo "  tree check: $name wrote the product's tree"
  else
    echo "  tree check: FAILED: $name wrote a tree that differs from the product's"
    failures=$((failures + 1))
  fi
}

failures=0
for product in $products; do
  dir=$scale/$product
  case $product in
    default)
      python3 "$NORVANE_ROOT/tools/bench/make-scale-product.py" default "$default_archive" "$dir"
      archive=$default_archive
      installer=$NORVANE_BUILD_DIR/app/NorvaneSetup.exe ;;
    files|large)
      python3 "$NORVANE_ROOT/tools/bench/make-scale-product.py" "$product" "$program" "$dir"
      archive=$dir/product.zip
      build_installer "$dir/build" "$archive"
      installer=$dir/build/app/NorvaneSetup.exe ;;
    *) echo "run-scale: unknown product $product" >&2; exit 2 ;;
  esac
  build_peer "$dir/tree" "$dir/peer.exe" "$archive"
  checked=$("$NORVANE_BUILD_DIR/host-tools/norvane-check-archive" "$archive")
  echo "$product: ${checked#*: *: }"
  echo "  installer $(stat -c %s "$installer") bytes; NSIS zlib peer $(stat -c %s "$dir/peer.exe") bytes"

  # Each product on a Wine of its own, started before the first pair so
  # that no process below pays for starting it. Pair 0 is a warm-up (the
  # programs' first start pays for reading them in), not counted; its trees
  # are the ones checked.
  norvane_start_xvfb
  norvane_start_wine
  ours=() theirs=() ratios=()
  for i in $(seq 0 "$pairs"); do
    run=$dir/run
    rm -rf "$run" && mkdir -p "$run"
    ours_cmd=("$installer" /S "/D=$(windows_path "$run/ours")")
    peer_cmd=("$dir/peer.exe" /S "/D=$(windows_path "$run/peer")")
    if [ "$i" -eq 0 ]; then
      process_ms "${ours_cmd[@]}" >/dev/null
      process_ms "${peer_cmd[@]}" >/dev/null
      tree_check installer "$dir/tree" "$run/ours"
      tree_check "NSIS peer" "$dir/tree" "$run/peer"
      rm -rf "$run"
      continue
    fi
    if (( i % 2 )); then
      a=$(process_ms "${ours_cmd[@]}"); b=$(process_ms "${peer_cmd[@]}")
    else
      b=$(process_ms "${peer_cmd[@]}"); a=$(process_ms "${ours_cmd[@]}")
    fi
    ours+=("$a") theirs+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
    rm -rf "$run"
  done
  norvane_stop
  echo "  installer ms: ${ours[*]}"
  echo "  NSIS zlib ms: ${theirs[*]}"
  echo "  medians: installer $(printf '%s\n' "${ours[@]}" | median) ms, NSIS zlib $(printf '%s\n' "${theirs[@]}" | median) ms"
  echo "  ratio installer / NSIS zlib (median of $pairs pairs): $(printf '%s\n' "${ratios[@]}" | median)"
done
# Other work on the machine moves every figure; say how busy it was.
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
[ "$failures" -eq 0 ]

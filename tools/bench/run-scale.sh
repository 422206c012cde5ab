#!/usr/bin/env bash
# The scale benchmark: the installer against an NSIS installer of the same
# product (Debian's makensis, SetCompressor zlib, File /r of the same tree,
# CreateShortcut on the desktop, WriteUninstaller and an Apps entry with the
# same values as the installer's), both whole processes started with
# "/S /D=DIR" under the same Wine, in alternating order, for three products:
#   default  the build's own product archive
#   files    20,000 small product-like files in 200 folders
#   large    1 GiB of incompressible data in 4 files, stored
# Each product is made here (tools/bench/make-scale-product.py) and embedded
# through NORVANE_PRODUCT_ARCHIVE in a build directory of its own,
# <build>/scale/<product>/build (the default product uses the main build's
# installer). Every run is three pairs over the same two directories: a
# fresh installation into new directories, a reinstallation over the trees
# it left, and a quiet uninstall (the installer's Uninstall.exe /S; NSIS's
# uninstaller with _?=, so that the process timed is the one that removes
# the files, not a copy it starts). Beside each run, the floor at scale:
# bench-floor unpacking the same archive's entries into new files, one
# process on one thread. Both installations are checked against the
# product's tree and for the desktop shortcut after the first fresh
# installation and again after its reinstallation, and the installer's
# uninstall must leave nothing. A reinstallation moves folders of the
# earlier installation aside whole and leaves their trees to its leftover
# finisher (Uninstall.exe /LEFTOVERS, which it starts and does not wait
# for): after each of its reinstallations the script waits until no
# *.~replaced-* is left below the installation's Norvane (not timed as the
# process) before the next timed process and the tree check, and reports
# that time too, from the start of the reinstallation's process until the
# last old tree is gone.
#
# Then two upgrade pairs, each over a fresh installation of version A (the
# product as above; not timed) and each against two NSIS peers: the one
# above, which rewrites every file, and the best NSIS can do for an upgrade,
# the same script with "SetOverwrite ifdiff" (a file whose time is the one
# it would write is left alone; File keeps the tree's times, which are the
# archive's). The same version installed again, and a 10% upgrade: version
# B of the same product (make-scale-product.py's second output), in which
# one file in ten changed, half in content at the same size, half in size,
# each with a later time; it is installed by an installer and two peers
# built from B. All three over installations of A in directories of their
# own, in alternating order; every tree is checked against the version
# installed into it after every run of these pairs. The large product has
# no version B (another 4 GiB of disk) and only the first of them.
#
# For the default product, last, where the time of its fresh installation
# goes: PAIRS more fresh installations (after one not counted), each started
# by bench-trace with the installer's step trace asked for
# (win/StepTrace.h), printed as one table of the medians: for each step, the
# milliseconds from the CreateProcess that started the process until the
# step ended, and the step's own (from the line before).
#
# Prints, per product, the times and one ratio per line with its target;
# writes the medians to <build>/scale/figures.tsv and draws them
# (tools/bench/draw-scale-chart.py) as <build>/scale/scale-bench.svg or
# NORVANE_SCALE_CHART; exits non-zero when a tree, a shortcut, the
# finisher or an uninstall is wrong. Figures only, not a test.
#
# The large product needs about 8 GiB of disk while it runs (its tree, its
# archive, its installer, the two peers, three installations or two and the
# floor's files, and the installer's archive copy in the temporary
# directory); its files are removed at the end unless NORVANE_SCALE_KEEP=1.
#
# usage: tools/bench/run-scale.sh [PAIRS]     (default 5)
#   NORVANE_BUILD_DIR       build directory (default: <repo>/build)
#   NORVANE_SCALE_PRODUCTS  products to measure (default: "default files large")
#   NORVANE_SCALE_KEEP      1: keep the large product's files for the next run
#   NORVANE_SCALE_CHART     the chart's SVG file (default: <build>/scale/scale-bench.svg)
set -euo pipefail
. "$(dirname "$0")/../common.sh"

pairs=${1:-5}
products=${NORVANE_SCALE_PRODUCTS:-default files large}
norvane_build >/dev/null
bash "$NORVANE_ROOT/tools/bootstrap.sh" --bench

scale=$NORVANE_BUILD_DIR/scale
program=$NORVANE_BUILD_DIR/payload/product/Norvane.exe
floor=$NORVANE_BUILD_DIR/tools/bench/bench-floor.exe
tracer=$NORVANE_BUILD_DIR/tools/bench/bench-trace.exe
default_archive=$(sed -n 's/^NORVANE_PRODUCT_ARCHIVE_FILE:INTERNAL=//p' "$NORVANE_BUILD_DIR/CMakeCache.txt")
desktop=$NORVANE_PREFIX/drive_c/users/$(id -un)/Desktop
temp_copy=$NORVANE_PREFIX/drive_c/users/$(id -un)/AppData/Local/Temp/Norvane.zip
for file in "$program" "$floor" "$tracer"; do
  [ -f "$file" ] || { echo "run-scale: no $file" >&2; exit 1; }
done
# The installer's own version, which its Apps entry shows; the peer shows it too.
version=$(sed -n 's/.*VALUE "ProductVersion", "\([^"]*\)".*/\1/p' "$NORVANE_ROOT/app/NorvaneSetup.rc")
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
# (the product's archive) or this script is newer. The shortcut matches the
# installer's: target Norvane\Norvane.exe, working directory Norvane\ (the
# output path at CreateShortcut), the target's first icon. Like the
# installer it writes its uninstaller beside the product and a per-user
# Apps entry with the same values (under a key of its own, so that neither
# takes the other's); the estimated size is the tree's, in KiB. Its
# uninstaller removes the product folder, the shortcut and the entry.
# With OVERWRITE (ifdiff), the script says "SetOverwrite OVERWRITE" before
# its File.
peer_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\NorvanePeer'
build_peer() {
  local tree=$1 out=$2 source=$3 overwrite=${4:-}
  [ -f "$out" ] && [ "$out" -nt "$source" ] && [ "$out" -nt "${BASH_SOURCE[0]}" ] && return 0
  local size_kib key=${peer_key#HKCU\\}
  size_kib=$(du -sk --apparent-size "$tree/Norvane" | cut -f1)
  cat >"$out.nsi" <<EOF
Unicode true
SetCompressor zlib
Name "Norvane"
OutFile "$out"
InstallDir "\$TEMP\\Norvane"
RequestExecutionLevel user
Section
  SetOutPath "\$INSTDIR"
${overwrite:+  SetOverwrite $overwrite
}  File /r "$tree/Norvane"
  SetOutPath "\$INSTDIR\\Norvane"
  CreateShortcut "\$DESKTOP\\Norvane.lnk" "\$INSTDIR\\Norvane\\Norvane.exe" "" "\$INSTDIR\\Norvane\\Norvane.exe" 0
  WriteUninstaller "\$INSTDIR\\Norvane\\Uninstall.exe"
  WriteRegStr HKCU "$key" "DisplayName" "Norvane"
  WriteRegStr HKCU "$key" "DisplayIcon" "\$INSTDIR\\Norvane\\Norvane.exe"
  WriteRegStr HKCU "$key" "InstallLocation" "\$INSTDIR\\Norvane"
  WriteRegStr HKCU "$key" "UninstallString" '"\$INSTDIR\\Norvane\\Uninstall.exe"'
  WriteRegStr HKCU "$key" "QuietUninstallString" '"\$INSTDIR\\Norvane\\Uninstall.exe" /S'
  WriteRegStr HKCU "$key" "DisplayVersion" "$version"
  WriteRegStr HKCU "$key" "Publisher" "Norvane"
  WriteRegDWORD HKCU "$key" "EstimatedSize" $size_kib
  WriteRegDWORD HKCU "$key" "NoModify" 1
  WriteRegDWORD HKCU "$key" "NoRepair" 1
SectionEnd
Section "Uninstall"
  RMDir /r "\$INSTDIR"
  Delete "\$DESKTOP\\Norvane.lnk"
  DeleteRegKey HKCU "$key"
SectionEnd
EOF
  makensis -V1 "$out.nsi" >/dev/null
}

# Wall time in milliseconds of one whole process; its exit code must be 0.
timed_ms() {
  local start end status=0
  start=$(date +%s%N)
  "$NORVANE_BUILD_DIR/wine-exec.sh" "$@" </dev/null >/dev/null 2>&1 || status=$?
  end=$(date +%s%N)
  if [ "$status" -ne 0 ]; then
    echo "run-scale: '$*' exited with $status" >&2
    return 1
  fi
  awk -v t=$(( (end - start) / 1000 )) 'BEGIN { printf "%.1f", t / 1000 }'
}

# The same for an installation, which must leave the desktop shortcut.
process_ms() {
  rm -f "$desktop/Norvane.lnk"
  timed_ms "$@" || return 1
  if [ ! -f "$desktop/Norvane.lnk" ]; then
    echo "run-scale: '$*' left no desktop shortcut" >&2
    return 1
  fi
}

# The installer's reinstallation into DIR (the rest: its command): the
# process's milliseconds, then those from its start until its leftover
# finisher has deleted every old tree (no *.~replaced-* below DIR/Norvane).
reinstall_ms() {
  local dir=$1 start process i
  shift
  start=$(date +%s%N)
  process=$(process_ms "$@") || return 1
  for i in $(seq 1 3000); do
    if [ -z "$(find "$dir/Norvane" -name '*.~replaced-*' -print -quit 2>/dev/null)" ]; then
      awk -v p="$process" -v t=$(( ($(date +%s%N) - start) / 1000 )) \
        'BEGIN { printf "%s %.1f", p, t / 1000 }'
      return 0
    fi
    sleep 0.05
  done
  echo "run-scale: the reinstallation's old trees are still below $dir/Norvane" >&2
  return 1
}

# The installer's uninstall ends its own process once the files are gone;
# the copy it starts in the temporary directory then removes the
# uninstaller, the record and the emptied folders. That is waited for (not
# timed), so that it runs beside nothing that is timed, and it must leave
# nothing of the installation DIR.
wait_removed() {
  local dir=$1 i
  for i in $(seq 1 300); do
    [ -e "$dir" ] || return 0
    sleep 0.1
  done
  echo "  uninstall check: FAILED: the installer's uninstall left $dir:"
  find "$dir" | head -5 | sed 's/^/    /'
  failures=$((failures + 1))
}

# The installed tree against the product's. Each installer also leaves its
# own files beside the product, which must be there and are the only
# difference it may make: with "own", the installer's uninstaller and the
# installation's record (Norvane\Uninstall.exe, Norvane\Uninstall.dat);
# with "peer", NSIS's uninstaller (Norvane\Uninstall.exe).
# With QUIET (a fifth argument), only a failure is printed.
tree_check() {
  local name=$1 tree=$2 installed=$3 kind=${4:-} quiet=${5:-}
  local differences extra=() file
  differences=$(LC_ALL=C diff -rq "$tree/Norvane" "$installed/Norvane" 2>&1 || true)
  case $kind in
    own) extra=(Uninstall.exe Uninstall.dat) ;;
    peer) extra=(Uninstall.exe) ;;
  esac
  for file in "${extra[@]}"; do
    local line="Only in $installed/Norvane: $file"
    if grep -qxF "$line" <<<"$differences"; then
      differences=$(grep -vxF "$line" <<<"$differences" || true)
    else
      differences+=$'\n'"no $file"
    fi
  done
  if [ -z "$differences" ]; then
    [ -n "$quiet" ] ||
    echo "  tree check: $name: the product's tree${extra[*]:+ and ${extra[*]}}"
  else
    echo "  tree check: FAILED: $name: a tree that differs from the product's:"
    head -5 <<<"$differences" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# trace_table INSTALLER DIR RUNS: RUNS+1 fresh installations by INSTALLER
# into new directories below DIR, each under bench-trace (the first not
# counted); prints the medians of the steps as a table. A step is matched by
# its name; one that not every run marked is left out. Non-zero when an
# installation failed.
trace_table() {
  local installer=$1 dir=$2 runs=$3 i traces=() status=0
  rm -rf "$dir" && mkdir -p "$dir"
  for i in $(seq 0 "$runs"); do
    rm -f "$desktop/Norvane.lnk"
    NORVANE_STEP_TRACE=$(windows_path "$dir/trace.txt") \
      "$NORVANE_BUILD_DIR/wine-exec.sh" "$tracer" "$installer" /S "/D=$(windows_path "$dir/$i")" \
      </dev/null 2>/dev/null | tr -d '\r' >"$dir/steps$i.txt" || {
      echo "run-scale: the traced installation $i failed" >&2
      status=1
    }
    rm -rf "${dir:?}/$i"
    [ "$i" -eq 0 ] || traces+=("$dir/steps$i.txt")
  done
  echo "  trace of a fresh installation (medians of $runs runs; ms since CreateProcess, ms of the step):"
  cat "${traces[@]}" | awk -v runs="$runs" '
    { name = $3; for (k = 4; k <= NF; k++) name = name " " $k
      if (!(name in count)) order[++steps] = name
      value[name, ++count[name]] = $1 }
    END {
      for (s = 1; s <= steps; s++) {
        name = order[s]; n = count[name]
        if (n != runs) continue
        for (a = 1; a <= n; a++) sorted[a] = value[name, a]
        for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++)
          if (sorted[b] < sorted[a]) { t = sorted[a]; sorted[a] = sorted[b]; sorted[b] = t }
        m = (n % 2) ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
        printf "    %8.1f %7.1f  %s\n", m, m - before, name
        before = m
      }
    }'
  rm -f "$desktop/Norvane.lnk"
  rm -rf "$dir"
  return "$status"
}

failures=0
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

# The targets for a product's fresh installation and reinstallation; none
# for the others.
target() {
  case "$1 $2" in
    "default fresh") echo 0.60 ;;
    "default floor") echo 1.60 ;;
    "default again") echo 1.00 ;;
    "files fresh") echo 0.70 ;;
    "files again") echo 0.90 ;;
    "large fresh") echo 0.65 ;;
    "files same-rewriting") echo 0.15 ;;
    "files same-ifdiff") echo 0.30 ;;
    "files upgrade-ifdiff") echo 0.40 ;;
    "large same-rewriting") echo 0.30 ;;
  esac
}

# report WHAT NAME TARGET FIRST SECOND RATIOS: the runs and medians of one
# comparison, then its ratio on a line of its own (the last three name
# arrays).
report() {
  local what=$1 name=$2 goal=$3
  local -n first=$4 second=$5
  echo "  $what ms: ${first[*]} against ${second[*]}; medians $(printf '%s\n' "${first[@]}" | median) and $(printf '%s\n' "${second[@]}" | median)"
  ratio_line "$what" "$name" "$goal" "$6"
}

# ratio_line WHAT NAME TARGET RATIOS: the ratio line of a comparison alone.
ratio_line() {
  local what=$1 name=$2 goal=$3
  local -n quotients=$4
  echo "  ratio $what, $name (median of ${#quotients[@]} pairs): $(printf '%s\n' "${quotients[@]}" | median)${goal:+ (target at most $goal)}; pairs ${quotients[*]}"
}

# upgrade_pair NAME INSTALLER PEER IFDIFF TREE: fresh installations of
# version A (not timed) by the installer, the NSIS peer and the ifdiff peer
# into $run/ours, $run/peer and $run/ifdiff, then over each the one of
# INSTALLER, PEER and IFDIFF that goes with it, timed, in the pair's order
# (pair_ours: the installer's process, after which the script waits for its
# old trees to go as after a reinstallation above; pair_peer, pair_ifdiff).
# Each tree is then checked against TREE (printed for pair 0, otherwise
# only a failure), the installer's installation is uninstalled (not timed),
# the peers' Apps entry and the last shortcut deleted, and the run's
# directory removed: the prefix is left as the pairs above leave it, with
# nothing of either installer in it.
upgrade_pair() {
  local name=$1 next=$2 next_peer=$3 next_ifdiff=$4 next_tree=$5 quiet= r
  [ "$i" -eq 0 ] || quiet=1
  rm -rf "$run" && mkdir -p "$run"
  local ours_dir peer_dir ifdiff_dir
  ours_dir=$(windows_path "$run/ours") peer_dir=$(windows_path "$run/peer")
  ifdiff_dir=$(windows_path "$run/ifdiff")
  process_ms "$installer" /S "/D=$ours_dir" >/dev/null
  process_ms "$dir/peer.exe" /S "/D=$peer_dir" >/dev/null
  process_ms "$dir/peer-ifdiff.exe" /S "/D=$ifdiff_dir" >/dev/null
  if (( i % 2 )); then
    r=$(reinstall_ms "$run/ours" "$next" /S "/D=$ours_dir")
    pair_peer=$(process_ms "$next_peer" /S "/D=$peer_dir")
    pair_ifdiff=$(process_ms "$next_ifdiff" /S "/D=$ifdiff_dir")
  else
    pair_ifdiff=$(process_ms "$next_ifdiff" /S "/D=$ifdiff_dir")
    pair_peer=$(process_ms "$next_peer" /S "/D=$peer_dir")
    r=$(reinstall_ms "$run/ours" "$next" /S "/D=$ours_dir")
  fi
  pair_ours=${r% *}
  tree_check "installer, $name" "$next_tree" "$run/ours" own $quiet
  tree_check "NSIS peer, $name" "$next_tree" "$run/peer" peer $quiet
  tree_check "NSIS ifdiff peer, $name" "$next_tree" "$run/ifdiff" peer $quiet
  timed_ms "$run/ours/Norvane/Uninstall.exe" /S >/dev/null
  wait_removed "$run/ours"
  timed_ms reg delete "$peer_key" /f >/dev/null
  rm -f "$desktop/Norvane.lnk"
  rm -rf "$run"
}

# figures KIND PRODUCT RUN SERIES VALUES [TARGET]: one line of the chart's
# figures, the median of the array VALUES: "time" (milliseconds of SERIES:
# installer, nsis, nsis-ifdiff or floor) or "ratio" (the installer's against
# SERIES, with its target if it has one).
figures() {
  local -n values=$5
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" \
    "$(printf '%s\n' "${values[@]}" | median)" "${6:-}" >>"$figures_file"
}
figures_file=$scale/figures.tsv
printf '# pairs\t%s\n' "$pairs" >"$figures_file"

for product in $products; do
  dir=$scale/$product
  # Version B beside A, for every product but the large one.
  upgrade=$dir/upgrade
  [ "$product" != large ] || upgrade=
  case $product in
    default)
      python3 "$NORVANE_ROOT/tools/bench/make-scale-product.py" default "$default_archive" "$dir" \
        ${upgrade:+"$upgrade"}
      archive=$default_archive
      installer=$NORVANE_BUILD_DIR/app/NorvaneSetup.exe ;;
    files|large)
      python3 "$NORVANE_ROOT/tools/bench/make-scale-product.py" "$product" "$program" "$dir" \
        ${upgrade:+"$upgrade"}
      archive=$dir/product.zip
      build_installer "$dir/build" "$archive"
      installer=$dir/build/app/NorvaneSetup.exe ;;
    *) echo "run-scale: unknown product $product" >&2; exit 2 ;;
  esac
  build_peer "$dir/tree" "$dir/peer.exe" "$archive"
  build_peer "$dir/tree" "$dir/peer-ifdiff.exe" "$archive" ifdiff
  checked=$("$NORVANE_BUILD_DIR/host-tools/norvane-check-archive" "$archive")
  echo "$product: ${checked#*: *: }"
  printf '%s\t%s\t%s\n' product "$product" "${checked#*: *: }" >>"$figures_file"
  echo "  installer $(stat -c %s "$installer") bytes; NSIS zlib peer $(stat -c %s "$dir/peer.exe") bytes"
  echo "  NSIS zlib ifdiff peer $(stat -c %s "$dir/peer-ifdiff.exe") bytes"
  if [ -n "$upgrade" ]; then
    build_installer "$upgrade/build" "$upgrade/product.zip"
    upgrade_installer=$upgrade/build/app/NorvaneSetup.exe
    build_peer "$upgrade/tree" "$upgrade/peer.exe" "$upgrade/product.zip"
    build_peer "$upgrade/tree" "$upgrade/peer-ifdiff.exe" "$upgrade/product.zip" ifdiff
    checked=$("$NORVANE_BUILD_DIR/host-tools/norvane-check-archive" "$upgrade/product.zip")
    changed=$(LC_ALL=C diff -rq "$dir/tree" "$upgrade/tree" | grep -c '^Files .* differ$' || true)
    echo "  version B: ${checked#*: *: }; $changed files changed"
  fi

  # Each product on a Wine of its own, started before the first pair so
  # that no process below pays for starting it. Pair 0 is a warm-up (the
  # programs' first start pays for reading them in), not counted; its trees
  # are the ones checked.
  norvane_start_xvfb
  norvane_start_wine
  fresh_ours=() fresh_theirs=() fresh_ratios=()
  again_ours=() again_theirs=() again_ratios=() gone_ratios=()
  remove_ours=() remove_theirs=() remove_ratios=()
  floors=() floor_ratios=()
  same_ours=() same_peer=() same_ifdiff=() same_peer_ratios=() same_ifdiff_ratios=()
  up_ours=() up_peer=() up_ifdiff=() up_peer_ratios=() up_ifdiff_ratios=()
  for i in $(seq 0 "$pairs"); do
    run=$dir/run
    rm -rf "$run" && mkdir -p "$run"
    ours_cmd=("$installer" /S "/D=$(windows_path "$run/ours")")
    peer_cmd=("$dir/peer.exe" /S "/D=$(windows_path "$run/peer")")
    ours_remove=("$run/ours/Norvane/Uninstall.exe" /S)
    peer_remove=("$run/peer/Norvane/Uninstall.exe" /S "_?=$(windows_path "$run/peer/Norvane")")
    floor_cmd=("$floor" "$(windows_path "$archive")" "$(windows_path "$run/floor")")
    # Pair 0 is a warm-up (the programs' first start pays for reading them
    # in), not counted; its trees are the ones checked.
    if (( i % 2 )); then
      a=$(process_ms "${ours_cmd[@]}"); b=$(process_ms "${peer_cmd[@]}")
    else
      b=$(process_ms "${peer_cmd[@]}"); a=$(process_ms "${ours_cmd[@]}")
    fi
    if [ "$i" -eq 0 ]; then
      tree_check "installer, fresh" "$dir/tree" "$run/ours" own
      tree_check "NSIS peer, fresh" "$dir/tree" "$run/peer" peer
    fi
    if (( i % 2 )); then
      r=$(reinstall_ms "$run/ours" "${ours_cmd[@]}"); d=$(process_ms "${peer_cmd[@]}")
    else
      d=$(process_ms "${peer_cmd[@]}"); r=$(reinstall_ms "$run/ours" "${ours_cmd[@]}")
    fi
    c=${r% *} c_gone=${r#* }
    if [ "$i" -eq 0 ]; then
      tree_check "installer, reinstalled" "$dir/tree" "$run/ours" own
      tree_check "NSIS peer, reinstalled" "$dir/tree" "$run/peer" peer
    fi
    if (( i % 2 )); then
      e=$(timed_ms "${ours_remove[@]}"); wait_removed "$run/ours"; f=$(timed_ms "${peer_remove[@]}")
    else
      f=$(timed_ms "${peer_remove[@]}"); e=$(timed_ms "${ours_remove[@]}"); wait_removed "$run/ours"
    fi
    if [ "$i" -eq 0 ]; then
      left=$(cd "$run/peer" && find . -type f)
      if [ "$left" != "./Norvane/Uninstall.exe" ]; then
        echo "  uninstall check: FAILED: NSIS's uninstall left more than its uninstaller:"
        head -5 <<<"$left" | sed 's/^/    /'
        failures=$((failures + 1))
      fi
    fi
    g=$(timed_ms "${floor_cmd[@]}")
    rm -rf "$run"
    upgrade_pair "same version again" "$installer" "$dir/peer.exe" "$dir/peer-ifdiff.exe" "$dir/tree"
    same=("$pair_ours" "$pair_peer" "$pair_ifdiff")
    if [ -n "$upgrade" ]; then
      upgrade_pair "10% upgrade to B" "$upgrade_installer" "$upgrade/peer.exe" \
        "$upgrade/peer-ifdiff.exe" "$upgrade/tree"
    fi
    if [ "$i" -eq 0 ]; then
      continue
    fi
    same_ours+=("${same[0]}") same_peer+=("${same[1]}") same_ifdiff+=("${same[2]}")
    same_peer_ratios+=("$(ratio "${same[0]}" "${same[1]}")")
    same_ifdiff_ratios+=("$(ratio "${same[0]}" "${same[2]}")")
    if [ -n "$upgrade" ]; then
      up_ours+=("$pair_ours") up_peer+=("$pair_peer") up_ifdiff+=("$pair_ifdiff")
      up_peer_ratios+=("$(ratio "$pair_ours" "$pair_peer")")
      up_ifdiff_ratios+=("$(ratio "$pair_ours" "$pair_ifdiff")")
    fi
    fresh_ours+=("$a") fresh_theirs+=("$b") fresh_ratios+=("$(ratio "$a" "$b")")
    again_ours+=("$c") again_theirs+=("$d") again_ratios+=("$(ratio "$c" "$d")")
    gone_ratios+=("$(ratio "$c_gone" "$d")")
    remove_ours+=("$e") remove_theirs+=("$f") remove_ratios+=("$(ratio "$e" "$f")")
    floors+=("$g") floor_ratios+=("$(ratio "$a" "$g")")
  done
  trace_lines=
  if [ "$product" = default ]; then
    trace_lines=$(trace_table "$installer" "$dir/trace" "$pairs") || failures=$((failures + 1))
  fi
  norvane_stop
  report "fresh installation" "installer / NSIS zlib" "$(target "$product" fresh)" \
    fresh_ours fresh_theirs fresh_ratios
  report "reinstallation over the fresh trees" "installer / NSIS zlib" \
    "$(target "$product" again)" again_ours again_theirs again_ratios
  ratio_line "reinstallation until its old trees are gone" "installer / NSIS zlib" "" gone_ratios
  report "quiet uninstall" "installer / NSIS" "" remove_ours remove_theirs remove_ratios
  report "floor at scale (bench-floor, one process, one thread)" "fresh installer / floor" \
    "$(target "$product" floor)" \
    fresh_ours floors floor_ratios
  report "same version again over a fresh installation" "installer / NSIS zlib" \
    "$(target "$product" same-rewriting)" same_ours same_peer same_peer_ratios
  report "same version again over a fresh installation" "installer / NSIS zlib ifdiff" \
    "$(target "$product" same-ifdiff)" same_ours same_ifdiff same_ifdiff_ratios
  if [ -n "$upgrade" ]; then
    report "10% upgrade over a fresh installation" "installer / NSIS zlib" \
      "$(target "$product" upgrade-rewriting)" up_ours up_peer up_peer_ratios
    report "10% upgrade over a fresh installation" "installer / NSIS zlib ifdiff" \
      "$(target "$product" upgrade-ifdiff)" up_ours up_ifdiff up_ifdiff_ratios
  fi
  [ -z "$trace_lines" ] || echo "$trace_lines"
  figures time "$product" fresh installer fresh_ours
  figures time "$product" fresh nsis fresh_theirs
  figures time "$product" fresh floor floors
  figures ratio "$product" fresh nsis fresh_ratios "$(target "$product" fresh)"
  figures ratio "$product" fresh floor floor_ratios "$(target "$product" floor)"
  figures time "$product" reinstall installer again_ours
  figures time "$product" reinstall nsis again_theirs
  figures ratio "$product" reinstall nsis again_ratios "$(target "$product" again)"
  figures time "$product" uninstall installer remove_ours
  figures time "$product" uninstall nsis remove_theirs
  figures ratio "$product" uninstall nsis remove_ratios
  figures time "$product" same installer same_ours
  figures time "$product" same nsis same_peer
  figures time "$product" same nsis-ifdiff same_ifdiff
  figures ratio "$product" same nsis same_peer_ratios "$(target "$product" same-rewriting)"
  figures ratio "$product" same nsis-ifdiff same_ifdiff_ratios "$(target "$product" same-ifdiff)"
  if [ -n "$upgrade" ]; then
    figures time "$product" upgrade installer up_ours
    figures time "$product" upgrade nsis up_peer
    figures time "$product" upgrade nsis-ifdiff up_ifdiff
    figures ratio "$product" upgrade nsis up_peer_ratios "$(target "$product" upgrade-rewriting)"
    figures ratio "$product" upgrade nsis-ifdiff up_ifdiff_ratios "$(target "$product" upgrade-ifdiff)"
  fi
done
printf '# load\t%s\n' "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors" >>"$figures_file"
chart=${NORVANE_SCALE_CHART:-$scale/scale-bench.svg}
python3 "$NORVANE_ROOT/tools/bench/draw-scale-chart.py" "$figures_file" "$chart"
echo "chart: $chart (figures: $figures_file)"
# Other work on the machine moves every figure; say how busy it was.
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
[ "$failures" -eq 0 ]

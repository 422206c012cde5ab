#!/usr/bin/env bash
# Runs the extraction benchmark under Wine on the default product archive
# (building first if needed), then, where Debian's bsdtar (libarchive-tools)
# and unzip are installed, times them natively on the same archive and
# prints the ratios. Prints figures only; installs neither comparison tool.
#
# usage: tools/bench/run-bench.sh [RUNS]
#   NORVANE_BUILD_DIR      build directory (default: <repo>/build)
#   NORVANE_BENCH_ARCHIVE  archive to measure (default: the product archive of the build)
set -euo pipefail
. "$(dirname "$0")/../common.sh"

runs=${1:-7}
norvane_build >/dev/null

archive=${NORVANE_BENCH_ARCHIVE:-$(sed -n 's/^NORVANE_PRODUCT_ARCHIVE_FILE:INTERNAL=//p' "$NORVANE_BUILD_DIR/CMakeCache.txt")}
installer=$NORVANE_BUILD_DIR/app/NorvaneSetup.exe
bench=$NORVANE_BUILD_DIR/tools/bench/bench.exe
[ -f "$archive" ] || { echo "run-bench: no archive at $archive" >&2; exit 1; }
[ -f "$bench" ] || { echo "run-bench: no $bench" >&2; exit 1; }

scratch=$(mktemp -d "$NORVANE_BUILD_DIR/bench-scratch.XXXXXX")
cleanup() {
  rm -rf "$scratch"
  norvane_stop
}
trap cleanup EXIT
norvane_start_xvfb

# Unix paths as the Wine process sees them (drive Z: is the Unix root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

installer_args=()
[ -f "$installer" ] && installer_args=(--installer "$(windows_path "$installer")")
output=$("$NORVANE_BUILD_DIR/wine-exec.sh" "$bench" "$(windows_path "$archive")" \
  "$(windows_path "$scratch/wine")" --runs "$runs" "${installer_args[@]}" | tr -d '\r')
echo "$output"
# Other work on the machine moves every figure; say how busy it was.
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
ours=$(sed -n 's/^ExtractArchive median: \([0-9.]*\) ms$/\1/p' <<<"$output")

# Median wall time in milliseconds of RUNS runs of a command that unpacks
# into $scratch/native, made fresh before every run.
median_ms() {
  local times=() i start end target="$scratch/native"
  for i in $(seq 1 "$runs"); do
    rm -rf "$target" && mkdir -p "$target"
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  rm -rf "$target"
  printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.2f", m / 1000 }'
}

compare() {
  local name=$1; shift
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "$name: not installed, no comparison"
    return
  fi
  local theirs
  theirs=$(median_ms "$@")
  echo "$name (native) median: $theirs ms"
  [ -n "$ours" ] && awk -v a="$ours" -v b="$theirs" -v n="$name" \
    'BEGIN { printf "ratio ExtractArchive / %s: %.3f\n", n, a / b }'
}
compare bsdtar bsdtar -xf "$archive" -C "$scratch/native"
compare unzip unzip -qq -o "$archive" -d "$scratch/native"

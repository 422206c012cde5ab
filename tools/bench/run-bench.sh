#!/usr/bin/env bash
# Runs the extraction benchmark under Wine on the default product archive
# (building first if needed): the install step in one process against its
# floors, then whole processes on the same Wine: unpack.exe against Info-ZIP
# UnZip for Windows (cross-built here from Debian's source package) and an
# empty program, whose start-up cost is taken off both. Last, where bsdtar
# and unzip are installed (the script installs them), both natively as the
# outer reference. Then the installation journal's cost on 20,000 files.
# Prints figures only.
#
# usage: tools/bench/run-bench.sh [RUNS]
#   NORVANE_BUILD_DIR      build directory (default: <repo>/build)
#   NORVANE_BENCH_ARCHIVE  archive to measure (default: the product archive of the build)
set -euo pipefail
. "$(dirname "$0")/../common.sh"

runs=${1:-7}
norvane_build >/dev/null
bash "$NORVANE_ROOT/tools/bootstrap.sh" --bench

archive=${NORVANE_BENCH_ARCHIVE:-$(sed -n 's/^NORVANE_PRODUCT_ARCHIVE_FILE:INTERNAL=//p' "$NORVANE_BUILD_DIR/CMakeCache.txt")}
installer=$NORVANE_BUILD_DIR/app/NorvaneSetup.exe
bench=$NORVANE_BUILD_DIR/tools/bench/bench.exe
empty=$NORVANE_BUILD_DIR/tools/bench/bench-empty.exe
unpack=$NORVANE_BUILD_DIR/tools/unpack/unpack.exe
[ -f "$archive" ] || { echo "run-bench: no archive at $archive" >&2; exit 1; }
for program in "$bench" "$empty" "$unpack"; do
  [ -f "$program" ] || { echo "run-bench: no $program" >&2; exit 1; }
done
peer=$("$NORVANE_ROOT/tools/bench/fetch-windows-unzip.sh" "$NORVANE_BUILD_DIR/_deps/windows-unzip")

scratch=$(mktemp -d "$NORVANE_BUILD_DIR/bench-scratch.XXXXXX")
cleanup() {
  rm -rf "$scratch"
  norvane_stop
}
trap cleanup EXIT
norvane_start_xvfb
# A running wineserver, so that no process below pays for starting it.
norvane_start_wine

# Unix paths as the Wine process sees them (drive Z: is the Unix root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The median of the numbers on standard input, printed with two decimals.
median() {
  sort -n | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%.2f", m }'
}

installer_args=()
[ -f "$installer" ] && installer_args=(--installer "$(windows_path "$installer")")
output=$("$NORVANE_BUILD_DIR/wine-exec.sh" "$bench" "$(windows_path "$archive")" \
  "$(windows_path "$scratch/wine")" --runs "$runs" "${installer_args[@]}" | tr -d '\r')
echo "$output"
ours=$(sed -n 's/^ExtractArchive median[^:]*: \([0-9.]*\) ms$/\1/p' <<<"$output")

# Whole processes, started the same way under the same Wine, each into a
# fresh directory, in turn. Wall time in milliseconds of one process.
process_ms() {
  local start end status=0
  start=$(date +%s%N)
  "$NORVANE_BUILD_DIR/wine-exec.sh" "$@" </dev/null >/dev/null 2>&1 || status=$?
  end=$(date +%s%N)
  if [ "$status" -ne 0 ]; then
    echo "run-bench: '$*' exited with $status" >&2
    return 1
  fi
  awk -v t=$(( (end - start) / 1000 )) 'BEGIN { printf "%.2f", t / 1000 }'
}
archive_w=$(windows_path "$archive")
empty_times=() unpack_times=() peer_times=()
for i in $(seq 1 "$runs"); do
  for turn in 0 1 2; do
    case $(( (turn + i) % 3 )) in
      0) empty_times+=("$(process_ms "$empty")") ;;
      1) target="$scratch/unpack$i"
         unpack_times+=("$(process_ms "$unpack" "$archive_w" "$(windows_path "$target")")") ;;
      2) target="$scratch/peer$i"
         peer_times+=("$(process_ms "$peer" -qq -o "$archive_w" -d "$(windows_path "$target")")") ;;
    esac
  done
  if [ "$i" -eq 1 ]; then
    if diff -r "$scratch/unpack1" "$scratch/peer1" >/dev/null; then
      echo "processes: unpack.exe and the Windows unzip wrote the same tree"
    else
      echo "processes: WARNING: unpack.exe and the Windows unzip wrote different trees"
    fi
  fi
  rm -rf "$scratch/unpack$i" "$scratch/peer$i"
done
empty_median=$(printf '%s\n' "${empty_times[@]}" | median)
unpack_median=$(printf '%s\n' "${unpack_times[@]}" | median)
peer_median=$(printf '%s\n' "${peer_times[@]}" | median)
echo "processes under Wine, medians of $runs: empty program $empty_median ms; unpack.exe $unpack_median ms; Windows unzip ($(basename "$peer") -qq -o) $peer_median ms"
awk -v u="$unpack_median" -v p="$peer_median" -v e="$empty_median" 'BEGIN {
  printf "ratio unpack / Windows unzip (net of process start): %.3f (net %.2f ms / %.2f ms; target below 1.00)\n",
    (u - e) / (p - e), u - e, p - e }'
echo "unpack.exe runs ms: ${unpack_times[*]}"
echo "Windows unzip runs ms: ${peer_times[*]}"
echo "empty program runs ms: ${empty_times[*]}"

# Median wall time in milliseconds of RUNS runs of a native command that
# unpacks into $scratch/native, made fresh before every run.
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
  printf '%s\n' "${times[@]}" | awk '{ printf "%.3f\n", $1 / 1000 }' | median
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
  if [ -n "$ours" ]; then
    awk -v a="$ours" -v b="$theirs" -v n="$name" \
      'BEGIN { printf "ratio ExtractArchive / %s (native): %.3f\n", n, a / b }'
  fi
}
compare bsdtar bsdtar -xf "$archive" -C "$scratch/native"
compare unzip unzip -qq -o "$archive" -d "$scratch/native"
# The installer's own log (/LOG=): whole unattended installations of the
# product into fresh directories, with a log and without, in alternating
# order; the ratio of each pair, median of the pairs after one warm-up pair
# (RUNS pairs, at least 15: a whole process varies by more than the 2 % the
# figure is about). Target: at most 1.02.
if [ -f "$installer" ]; then
  plain_times=() logged_times=() log_ratios=()
  log_pairs=$(( runs > 15 ? runs : 15 ))
  for i in $(seq 0 "$log_pairs"); do
    run=$scratch/log-run
    rm -rf "$run" && mkdir -p "$run"
    plain_cmd=("$installer" /S "/D=$(windows_path "$run/plain")")
    logged_cmd=("$installer" /S "/LOG=$(windows_path "$run/setup.log")" "/D=$(windows_path "$run/logged")")
    if (( i % 2 )); then
      a=$(process_ms "${logged_cmd[@]}"); b=$(process_ms "${plain_cmd[@]}")
    else
      b=$(process_ms "${plain_cmd[@]}"); a=$(process_ms "${logged_cmd[@]}")
    fi
    if [ "$i" -eq 0 ]; then
      grep -q '^exit code: 0' "$run/setup.log" || echo "installer /LOG: WARNING: the log does not end in exit code 0"
      rm -rf "$run"
      continue
    fi
    logged_times+=("$a") plain_times+=("$b")
    log_ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
    rm -rf "$run"
  done
  echo "installer /S with /LOG ms: ${logged_times[*]}"
  echo "installer /S without /LOG ms: ${plain_times[*]}"
  log_ratio=$(printf '%s\n' "${log_ratios[@]}" | sort -n | awk '{v[NR]=$1} END {
    printf "%.3f", (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2 }')
  echo "ratio installer /S with /LOG / without (median of $log_pairs pairs): $log_ratio (target at most 1.02)"
fi

# The installation journal's cost at scale: 20,000 small files in 200
# folders (tools/bench/make-scale-product.py), the same runs with the
# journal and without (the product archive's own figures are above).
program=$NORVANE_BUILD_DIR/payload/product/Norvane.exe
if [ -f "$program" ]; then
  python3 "$NORVANE_ROOT/tools/bench/make-scale-product.py" files "$program" "$scratch/files" >/dev/null
  echo "20,000 files:"
  "$NORVANE_BUILD_DIR/wine-exec.sh" "$bench" "$(windows_path "$scratch/files/product.zip")" \
    "$(windows_path "$scratch/wine-files")" --runs "$runs" --journal-only | tr -d '\r'
fi

# Other work on the machine moves every figure; say how busy it was.
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

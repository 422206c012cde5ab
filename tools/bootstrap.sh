#!/usr/bin/env bash
# Installs what the build and the Wine test bench need on a Debian 12 machine.
# Idempotent: every step checks first and does nothing when it is already done.
#
# usage: tools/bootstrap.sh [--bench]
#   --bench  also what the benchmarks compare with: bsdtar, unzip and make
#            for cross-building the Windows unzip from its source
#            (tools/bench/run-bench.sh), nsis for the NSIS peer
#            (tools/bench/run-scale.sh)
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  cmake ninja-build pkg-config dpkg-dev python3 python3-yaml
  g++ zlib1g-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  mingw-w64-i686-dev libz-mingw-w64-dev
  googletest
  wine wine32 xvfb xauth x11-utils imagemagick
  fonts-wqy-microhei fonts-wine locales
  zip 7zip libarchive-tools
  osslsigncode openssl
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(libarchive-tools unzip make nsis)
fi

have_all() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || return 1
  done
}

# deb-src entries, derived from the machine's own apt sources so that no
# registry is named here.
add_source_entries() {
  local out=/etc/apt/sources.list.d/norvane-deb-src.sources
  [ -f "$out" ] && return 0
  local tmp
  tmp=$(mktemp)
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    case "$f" in "$out") continue ;; esac
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/deb-src/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    if [ -s "$tmp.list" ]; then $SUDO cp "$tmp.list" /etc/apt/sources.list.d/norvane-deb-src.list; fi
    rm -f "$tmp.list"
  fi
  if [ -s "$tmp" ]; then $SUDO cp "$tmp" "$out"; else $SUDO touch "$out"; fi
  rm -f "$tmp"
  NEED_UPDATE=1
}

NEED_UPDATE=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  NEED_UPDATE=1
fi
add_source_entries

if ! have_all; then NEED_UPDATE=1; fi
if [ "$NEED_UPDATE" -eq 1 ]; then
  $SUDO apt-get update -qq
fi
if ! have_all; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi

# The locales of the test bench's code pages: zh_CN.UTF-8 gives Wine
# processes the ANSI code page 936, en_US.UTF-8 1252 and ja_JP.UTF-8 932 (the
# code-page road runs under each).
for bench_locale in zh_CN en_US ja_JP; do
  if ! locale -a 2>/dev/null | grep -qi "^${bench_locale}\.utf8$"; then
    $SUDO sed -i "s/^# *${bench_locale}.UTF-8 UTF-8/${bench_locale}.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^${bench_locale}.UTF-8 UTF-8" /etc/locale.gen ||
      echo "${bench_locale}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
done

#!/usr/bin/env bash
# Builds the installer and saves screenshots of its first page on a virtual
# screen: once in the Chinese locale (ANSI code page 936) and once in an
# English one (code page 1252), where the window's GBK texts must read the
# same. Prints the paths of the PNG files.
set -euo pipefail
. "$(dirname "$0")/common.sh"
norvane_build
exe="$NORVANE_BUILD_DIR/app/NorvaneSetup.exe"
wine_exec="$NORVANE_BUILD_DIR/wine-exec.sh"
shot_dir="$NORVANE_BUILD_DIR/screenshots"
mkdir -p "$shot_dir"

trap norvane_stop EXIT
norvane_start_xvfb
norvane_window_manager N

# Each locale gets Wine's processes of its own: they are started in that
# locale and stopped again afterwards.
shoot() {
  local locale=$1 name=$2 app status=0
  NORVANE_LOCALE=$locale norvane_start_wine
  NORVANE_LOCALE=$locale "$wine_exec" "$exe" &
  app=$!
  "$NORVANE_ROOT/tools/screenshot.sh" "$shot_dir/$name.png" 'Norvane' 30 || status=$?
  kill "$app" >/dev/null 2>&1 || true
  wait "$app" 2>/dev/null || true
  WINEPREFIX="$NORVANE_PREFIX" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$NORVANE_PREFIX" wineserver -w >/dev/null 2>&1 || true
  [ "$status" -eq 0 ] || return "$status"
  echo "screenshot: $shot_dir/$name.png"
}

shoot zh_CN.UTF-8 page0-zh_CN
shoot en_US.UTF-8 page0-en_US

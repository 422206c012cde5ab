#!/usr/bin/env bash
# Builds the installer and runs it. With a display it opens the installer
# window for the user; without one it runs it on a virtual screen, saves a
# screenshot to the path it prints, and ends it.
set -euo pipefail
. "$(dirname "$0")/common.sh"
norvane_build
exe="$NORVANE_BUILD_DIR/app/NorvaneSetup.exe"
wine_exec="$NORVANE_BUILD_DIR/wine-exec.sh"

if [ -z "${CI:-}" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  norvane_window_manager Y
  exec "$wine_exec" "$exe"
fi

trap norvane_stop EXIT
norvane_start_xvfb
norvane_start_wine
norvane_window_manager N
"$wine_exec" "$exe" &
app=$!
shot_dir="$NORVANE_BUILD_DIR/screenshots"
mkdir -p "$shot_dir"
shot="$shot_dir/run.png"
"$NORVANE_ROOT/tools/screenshot.sh" "$shot" 'Norvane' 30
kill "$app" >/dev/null 2>&1 || true
echo "screenshot: $shot"

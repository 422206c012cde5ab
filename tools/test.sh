#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine
# on a virtual X display. Ends with CTest's summary; non-zero on any failure.
set -euo pipefail
. "$(dirname "$0")/common.sh"
norvane_build
trap norvane_stop EXIT
norvane_start_xvfb
norvane_start_wine
norvane_window_manager N
ctest --test-dir "$NORVANE_BUILD_DIR" --output-on-failure -j2 "$@"

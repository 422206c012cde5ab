#!/usr/bin/env bash
# Runs the end-to-end tests, which save what the screen shows of the
# installer on pages 0, 1 and 2, of every message box of both programs, of
# the folder picker and of page 0 at 150% and 200%, and puts those pictures
# into docs/ as PNG files for the README and the pages there.
set -euo pipefail
. "$(dirname "$0")/common.sh"
"$NORVANE_ROOT/tools/test.sh" -R e2e
shots="$NORVANE_BUILD_DIR/tests/e2e/screenshots"
mkdir -p "$NORVANE_ROOT/docs"
for name in page0 page1 page2 box-choose-directory box-installation-failed \
    box-archive-copy-failed box-usage box-usage-fault box-another-installation-runs box-product-runs \
    box-needs-administrator folder-picker uninstall-question uninstall-finished \
    uninstall-files-left-over uninstall-record-unreadable uninstall-record-of-another-folder \
    uninstall-another-installation-runs uninstall-product-runs uninstall-needs-administrator; do
  convert "$shots/$name.bmp" -strip -define png:exclude-chunks=date,time \
    "$NORVANE_ROOT/docs/$name.png"
  echo "docs/$name.png"
done
# Page 0 at the display scales 150% and 200% (e2e_dpi_tests_144, _192).
for scale in "144 150" "192 200"; do
  set -- $scale
  convert "$shots/page0-$1.bmp" -strip -define png:exclude-chunks=date,time \
    "$NORVANE_ROOT/docs/page0-$2.png"
  echo "docs/page0-$2.png"
done

#!/usr/bin/env bash
# The Wine prefix of one display-scale run of e2e_dpi_tests.
#   dpi-prefix.sh setup PREFIX DPI PREFIX_SCRIPT
#     makes PREFIX once (tools/wine-prefix.sh), sets its DPI where Wine 8
#     reads it first (HKCU\Control Panel\Desktop\LogPixels; without it Wine
#     falls back to HKLM\System\CurrentControlSet\Hardware Profiles\Current\
#     Software\Fonts\LogPixels) and lets Wine manage its windows itself, as
#     in the build's prefix; then starts the prefix's wineserver and service
#     processes on the display, detached from CTest's output.
#   dpi-prefix.sh stop PREFIX
#     ends everything of that prefix.
set -euo pipefail
action=${1:?usage: dpi-prefix.sh setup|stop PREFIX [DPI PREFIX_SCRIPT]}
prefix=${2:?usage: dpi-prefix.sh setup|stop PREFIX [DPI PREFIX_SCRIPT]}
export WINEPREFIX="$prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
case "$action" in
  setup)
    dpi=${3:?DPI missing}
    "${4:?PREFIX_SCRIPT missing}" "$prefix"
    # Without a display the registry writes start no desktop process; the
    # wait ends once the server has saved them.
    DISPLAY= wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
      </dev/null >/dev/null 2>&1
    DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      </dev/null >/dev/null 2>&1
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1 &
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 || true
    ;;
  *)
    echo "dpi-prefix.sh: unknown action $action" >&2
    exit 2
    ;;
esac

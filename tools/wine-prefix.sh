#!/usr/bin/env bash
# Creates the Wine prefix PREFIX once (32-bit, without the Mono and Gecko
# installers) and leaves it alone afterwards. Safe to call concurrently.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX}
[ -f "$prefix/.norvane-ready" ] && exit 0
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.norvane-ready" ] && exit 0
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
echo "creating the Wine prefix $prefix" >&2
DISPLAY= wineboot -i >/dev/null 2>&1
# Without a window manager (Xvfb) nobody would draw the title bar and frame:
# let Wine draw the non-client area itself, as Windows does.
DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w
touch "$prefix/.norvane-ready"

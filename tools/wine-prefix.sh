#!/usr/bin/env bash
# Creates the Wine prefix PREFIX once (32-bit, without the Mono and Gecko
# installers) and leaves it alone afterwards. Safe to call concurrently.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX}

create_prefix() {
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  [ -f "$prefix/.norvane-ready" ] && return 0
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
}

[ -f "$prefix/.norvane-ready" ] || create_prefix

# Wine draws the title-bar buttons with the Marlett font, which it finds only
# in the prefix's own font folder; without it they show as letters.
fonts="$prefix/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi

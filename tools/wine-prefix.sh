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
  export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  echo "creating the Wine prefix $prefix" >&2
  DISPLAY= wineboot -i >/dev/null 2>&1
  # Without a window manager (Xvfb) nobody would draw the title bar and frame:
  # let Wine draw the non-client area itself, as Windows does.
  DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.norvane-ready"
}

# Wine links the user's Desktop, Documents, Music, ... folders to the Unix
# home (or its XDG folders). Programs and tests under this prefix must not
# write there: each such link becomes a plain folder inside the prefix.
outside_links() {
  local link
  for link in "$prefix"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    case "$(readlink -f "$link")" in
      "$(readlink -f "$prefix")"/*) ;;
      *) printf '%s\n' "$link" ;;
    esac
  done
}

unlink_home_folders() {
  [ -n "$(outside_links)" ] || return 0
  # Descriptor 9, as in create_prefix: reopening it drops a lock taken there
  # (a second descriptor on the file would wait for that lock forever).
  exec 9>"$prefix.lock"
  flock 9
  local link
  outside_links | while IFS= read -r link; do
    rm -f "$link"
    mkdir -p "$link"
  done
  exec 9>&-
}

[ -f "$prefix/.norvane-ready" ] || create_prefix
unlink_home_folders

# Wine draws the title-bar buttons with the Marlett font, which it finds only
# in the prefix's own font folder; without it they show as letters.
fonts="$prefix/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi

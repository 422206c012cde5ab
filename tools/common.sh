# Shared by tools/test.sh and tools/run.sh: the build directory, the build,
# the Wine prefix and a virtual X display. Everything started here is stopped
# by process id or by the build's own Wine prefix, never by name.

NORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
NORVANE_BUILD_DIR=${NORVANE_BUILD_DIR:-$NORVANE_ROOT/build}
NORVANE_PREFIX=$NORVANE_BUILD_DIR/wine-prefix
NORVANE_XVFB_PID=""

norvane_build() {
  bash "$NORVANE_ROOT/tools/bootstrap.sh"
  if [ ! -f "$NORVANE_BUILD_DIR/build.ninja" ]; then
    cmake -S "$NORVANE_ROOT" -B "$NORVANE_BUILD_DIR" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$NORVANE_ROOT/cmake/toolchain-i686-mingw.cmake" \
      -DCMAKE_BUILD_TYPE=Release "$@"
  elif [ $# -gt 0 ]; then
    cmake "$NORVANE_BUILD_DIR" "$@"
  fi
  cmake --build "$NORVANE_BUILD_DIR"
  "$NORVANE_ROOT/tools/wine-prefix.sh" "$NORVANE_PREFIX"
}

# Starts Xvfb on a free display number and exports DISPLAY.
norvane_start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$fdfile" >/dev/null 2>&1 &
  NORVANE_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    echo "Xvfb did not start" >&2
    rm -f "$fdfile"
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
  rm -f "$fdfile"
}

# Starts the prefix's wineserver and its service processes (services.exe,
# explorer.exe, ...) before the tests, detached from our output. Started
# instead by whichever test comes first, they would inherit CTest's output
# pipe (CTest then waits for them as if that test were still running), and
# two tests starting them at once can hang one of them.
norvane_start_wine() {
  WINEPREFIX="$NORVANE_PREFIX" wineserver -p </dev/null >/dev/null 2>&1 &
  "$NORVANE_BUILD_DIR/wine-exec.sh" cmd /c exit </dev/null >/dev/null 2>&1
}

# Whether Wine hands its windows to a window manager (Y) or manages them
# itself (N). Xvfb has none: with Y, Wine would wait about 2 s at every hide
# of a top-level window for a window manager that never answers. Read by each
# Wine process at its start. Runs with the display set: the first Wine
# process starts the prefix's desktop process, which keeps the display it got.
norvane_window_manager() {
  "$NORVANE_BUILD_DIR/wine-exec.sh" reg add 'HKCU\Software\Wine\X11 Driver' \
    /v Managed /t REG_SZ /d "$1" /f </dev/null >/dev/null 2>&1
}

norvane_stop() {
  local prefix
  for prefix in "$NORVANE_PREFIX" "$NORVANE_PREFIX"-dpi*; do
    if [ -d "$prefix" ]; then
      WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    fi
  done
  if [ -n "$NORVANE_XVFB_PID" ]; then
    kill "$NORVANE_XVFB_PID" >/dev/null 2>&1 || true
    wait "$NORVANE_XVFB_PID" 2>/dev/null || true
    NORVANE_XVFB_PID=""
  fi
}

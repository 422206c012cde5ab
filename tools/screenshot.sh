#!/usr/bin/env bash
# screenshot.sh FILE TITLE SECONDS: waits up to SECONDS for a top-level window
# whose title contains TITLE on $DISPLAY, lets it paint, and saves the whole
# screen to FILE (PNG). Exits 1 when no such window appeared.
set -euo pipefail
file=${1:?} title=${2:?} seconds=${3:-30}
found=""
for _ in $(seq 1 $((seconds * 5))); do
  if xwininfo -root -tree 2>/dev/null | grep -F -- "$title" >/dev/null; then found=1; break; fi
  sleep 0.2
done
sleep 1.5
import -window root "$file"
if [ -z "$found" ]; then
  echo "screenshot.sh: no window titled '$title' appeared within ${seconds}s" >&2
  exit 1
fi

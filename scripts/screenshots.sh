#!/usr/bin/env bash
# Walks the wizard under a virtual X server with pre-answered dialogs and
# writes a PNG of each of the five step windows, of step 4's save dialog
# with its file types, of the sheet view, and of the findings window with
# the sheet view after the jump to a finding's row.
#
#   scripts/screenshots.sh [build dir] [output folder]
#
# The build dir must hold a built varnelo-screenshots (target of the same
# name); the pictures go to out/screenshots/ unless another folder is named.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
OUT=${2:-$ROOT/out/screenshots}
WALK="$BUILD/tests/app/varnelo-screenshots"
if [[ ! -x $WALK ]]; then
  echo "varnelo-screenshots not found in $BUILD; build it with: cmake --build $BUILD --target varnelo-screenshots" >&2
  exit 1
fi
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
xvfb-run -a -s "-screen 0 1280x800x24" \
  env QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 TZ=Europe/Berlin VARNELO_SCREENSHOT_DIR="$OUT" \
  "$WALK"
echo "Screenshots in $OUT:"
ls -1 "$OUT"

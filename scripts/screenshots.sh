#!/usr/bin/env bash
# Walks the wizard under a virtual X server with pre-answered dialogs and
# writes a PNG of each of the five step windows and of the sheet view.
#
#   scripts/screenshots.sh [build dir] [output folder]
#
# The build dir must hold a built app_tests (target app_tests); the pictures
# go to out/screenshots/ unless another folder is named.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
OUT=${2:-$ROOT/out/screenshots}
TESTS="$BUILD/tests/app/app_tests"
if [[ ! -x $TESTS ]]; then
  echo "app_tests not found in $BUILD; build it with: cmake --build $BUILD --target app_tests" >&2
  exit 1
fi
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
xvfb-run -a -s "-screen 0 1280x800x24" \
  env QT_QPA_PLATFORM=xcb LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 VARNELO_SCREENSHOT_DIR="$OUT" \
  "$TESTS" --gtest_filter='Screenshots.*' --gtest_also_run_disabled_tests
echo "Screenshots in $OUT:"
ls -1 "$OUT"

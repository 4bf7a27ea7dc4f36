#!/usr/bin/env bash
# Renders the hand-drawn varnelo.svg into the PNG sizes of the hicolor icon
# theme (hicolor/<size>x<size>/apps/varnelo.png beside this script). The PNGs
# are committed; run this again after a change to the SVG and commit them
# with it. Needs rsvg-convert (Debian librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --format png varnelo.svg \
    --output "hicolor/${size}x${size}/apps/varnelo.png"
done

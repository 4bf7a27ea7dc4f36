#!/usr/bin/env bash
# Sets up the machine, builds varnelo-convert and converts the bundled
# sample tender into out/ausschreibung.d83.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The same build folder and settings as scripts/run-tests.sh.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build --target varnelo-convert
mkdir -p out
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ./build/cli/varnelo-convert \
  --lv-info "LV Rohbau und Ausbau" \
  --project "Neubau Kindertagesstätte Sonnenschein" \
  --client "Gemeinde Musterstadt, Bauamt" \
  --vat 19 --first-row 8 \
  examples/ausschreibung.xlsx out/ausschreibung.d83
echo "Angebotsaufforderung geschrieben: $(pwd)/out/ausschreibung.d83"

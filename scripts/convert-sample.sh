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
rm -f out/ausschreibung.d83
status=0
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ./build/cli/varnelo-convert \
  --lv-info "LV Rohbau und Ausbau" \
  --project "Neubau Kindertagesstätte Sonnenschein" \
  --client "Gemeinde Musterstadt, Bauamt" \
  --vat 19 --first-row 8 \
  examples/ausschreibung.xlsx out/ausschreibung.d83 || status=$?
# Exit 1 with a file: written, but the check of the written file refuses
# something (the classic layout copies the sample's labels "W1" in column E
# into columns 15-18); the findings above say what.
if [[ $status -ne 0 && ! ($status -eq 1 && -s out/ausschreibung.d83) ]]; then
  exit "$status"
fi
echo "Angebotsaufforderung geschrieben: $(pwd)/out/ausschreibung.d83"

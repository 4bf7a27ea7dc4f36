#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (15
# seconds unless FUZZ_SECONDS says otherwise), starting from the seed inputs
# in fuzz/seeds/<target>/. A crash, hang, sanitizer report or out-of-memory
# fails the run; the input that caused it is kept in <build>/findings/.
# The build folder is build-fuzz unless FUZZ_BUILD names another.
# Expects scripts/setup.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-15}
TARGETS=(workbook quantity csv-load ods-content gaeb-read)
BUILD=${FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNELO_BUILD_FUZZ=ON -DVARNELO_BUILD_TESTS=OFF -DVARNELO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz-}"
mkdir -p "$BUILD"/findings
export LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 TZ=Europe/Berlin QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in "${TARGETS[@]}"; do
  corpus=$BUILD/corpus/$target
  mkdir -p "$corpus"
  echo "== fuzz-$target for ${SECONDS_EACH} s"
  # The first folder takes what the run finds new; the seeds stay as committed.
  "$BUILD"/fuzz/fuzz-"$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$BUILD"/findings/"$target"- "$corpus" fuzz/seeds/"$target"
done

#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Optimised as released, with line tables for stack traces and debuggers'
# line numbers: full debug information would make the build a fifth slower.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build
# Every case is a process of its own; they run side by side, one per core.
ctest --test-dir build --output-on-failure -j "$(nproc)"

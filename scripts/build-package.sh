#!/usr/bin/env bash
# Builds the Debian package varnelo_<version>_<arch>.deb in a build folder
# (build/ unless another is named), configuring the folder first when it is
# new; a package left there by an earlier run is replaced. Expects
# scripts/setup.sh to have run.
#
#   scripts/build-package.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
if [[ ! -f $BUILD/CMakeCache.txt ]]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNELO_BUILD_TESTS=OFF -DVARNELO_BUILD_BENCH=OFF
fi
rm -f "$BUILD"/varnelo_*.deb
cmake --build "$BUILD" --target package
shopt -s nullglob
packages=("$BUILD"/varnelo_*.deb)
if [[ ${#packages[@]} -ne 1 ]]; then
  echo "build-package: expected one varnelo_*.deb in $BUILD, found ${#packages[@]}" >&2
  exit 1
fi
echo "Paket: $(cd "$(dirname "${packages[0]}")" && pwd)/$(basename "${packages[0]}")"

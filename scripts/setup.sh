#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking, fuzzing
# (clang with libFuzzer), checking the format and taking screenshots of
# Varnelo needs. Run as root (or through sudo) on Debian 12.
set -euo pipefail
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends build-essential cmake ninja-build pkg-config ccache qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6svg6 libgl-dev libzip-dev libxlsxwriter-dev libxml2-dev libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-wine fonts-dejavu-core locales xvfb xauth x11-apps imagemagick clang libclang-rt-14-dev clang-format lintian help2man desktop-file-utils appstream libreoffice-calc-nogui poppler-utils
# German regional settings for the tests and the sample run
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi

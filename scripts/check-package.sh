#!/usr/bin/env bash
# Builds the Debian package from a build folder (build/ unless another is
# named), installs it with apt-get, checks that the installed files are in
# place, converts the installed sample workbook with the installed
# varnelo-convert as classic and complete GAEB 90 and as GAEB DA XML,
# checks the complete one and the XML with the installed varnelo-check,
# starts the wizard the way the menu entry does, runs lintian on the
# package (errors fail, warnings are shown) and removes the package again,
# also after a failure, so that later steps test the build tree. Run as
# root (or through sudo); expects scripts/setup.sh to have run.
#
#   scripts/check-package.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

bash scripts/build-package.sh "$BUILD"
package=$(cd "$BUILD" && pwd)/$(cd "$BUILD" && ls varnelo_*.deb)

if dpkg-query -W -f='${Status}' varnelo 2>/dev/null | grep -q 'ok installed'; then
  echo "check-package: a varnelo package is installed already; remove it first (apt-get remove varnelo)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/varnelo-package.XXXXXXXX")
cleanup() {
  cd /
  rm -rf "$work"
  if dpkg-query -W -f='${Status}' varnelo 2>/dev/null | grep -q 'ok installed'; then
    $SUDO apt-get remove -y -qq varnelo >/dev/null
  fi
}
trap cleanup EXIT

echo "== install $package"
$SUDO apt-get install -y -qq "$package"

echo "== installed files"
sample=/usr/share/doc/varnelo/examples/ausschreibung.xlsx
expected=(
  /usr/bin/varnelo /usr/bin/varnelo-convert /usr/bin/varnelo-check
  /usr/bin/varnelo-compare /usr/bin/varnelo-angebote /usr/bin/varnelo-offer /usr/bin/varnelo-bieter
  /usr/share/applications/varnelo.desktop /usr/share/applications/varnelo-angebote.desktop
  /usr/share/applications/varnelo-bieter.desktop
  /usr/share/metainfo/example.varnelo.Varnelo.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/varnelo.svg
  /usr/share/icons/hicolor/16x16/apps/varnelo.png /usr/share/icons/hicolor/256x256/apps/varnelo.png
  /usr/share/man/man1/varnelo.1.gz /usr/share/man/man1/varnelo-convert.1.gz /usr/share/man/man1/varnelo-check.1.gz
  /usr/share/man/man1/varnelo-compare.1.gz /usr/share/man/man1/varnelo-angebote.1.gz
  /usr/share/man/man1/varnelo-offer.1.gz /usr/share/man/man1/varnelo-bieter.1.gz
  /usr/share/varnelo/handbuch/index.html
  /usr/share/doc/varnelo/copyright /usr/share/doc/varnelo/changelog.gz
  "$sample"
)
missing=0
for file in "${expected[@]}"; do
  if [[ ! -s $file ]]; then
    echo "missing or empty: $file" >&2
    missing=1
  fi
done
[[ $missing -eq 0 ]]
desktop-file-validate /usr/share/applications/varnelo.desktop /usr/share/applications/varnelo-angebote.desktop \
  /usr/share/applications/varnelo-bieter.desktop
appstreamcli validate --no-net --pedantic /usr/share/metainfo/example.varnelo.Varnelo.metainfo.xml >/dev/null

# The installed programs, outside the source tree, with German settings.
cd "$work"
export QT_QPA_PLATFORM=offscreen LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 TZ=Europe/Berlin
convert_sample() { # format output
  /usr/bin/varnelo-convert --lv-info "LV Rohbau und Ausbau" --project "Neubau Kindertagesstätte Sonnenschein" \
    --client "Gemeinde Musterstadt, Bauamt" --vat 19 --first-row 8 --format "$1" "$sample" "$2" 2>"$2.befunde"
}
echo "== convert the installed sample"
for output in d83:classic.d83 d83-full:full.d83 x83:request.x83; do
  format=${output%%:*} file=$work/${output#*:}
  status=0
  convert_sample "$format" "$file" || status=$?
  # The classic layout copies the sample's labels "W1" in column E into
  # columns 15-18, which the check of the written file refuses: exit 1.
  if [[ $status -ne 0 && ! ($format == d83 && $status -eq 1) ]]; then
    echo "varnelo-convert --format $format ended with $status" >&2
    exit 1
  fi
  if [[ ! -s $file ]]; then
    echo "varnelo-convert --format $format wrote no file" >&2
    exit 1
  fi
  echo "$format: $(wc -c <"$file") Bytes"
done
# Errors fail the run (exit status 1); warnings are printed.
/usr/bin/varnelo-check "$work/full.d83" "$work/request.x83"

# The menu entry's command with a workbook, as a double-click runs it: the
# wizard must start and still be running when the time is up.
echo "== start the wizard as the menu entry does"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/varnelo.desktop)
read -r -a command <<<"${exec_line//%f/$sample}"
status=0
timeout 5 "${command[@]}" >/dev/null 2>&1 || status=$?
if [[ $status -ne 124 ]]; then
  echo "'${command[*]}' ended with $status instead of running" >&2
  exit 1
fi

echo "== start the offer comparison as its menu entry does"
status=0
timeout 5 /usr/bin/varnelo-angebote >/dev/null 2>&1 || status=$?
if [[ $status -ne 124 ]]; then
  echo "varnelo-angebote ended with $status instead of running" >&2
  exit 1
fi

echo "== make the workbook to fill in for the installed request, and start the bidder's window"
/usr/bin/varnelo-offer prepare "$work/request.x83"
[[ -s $work/request-Angebot.xlsx ]]
status=0
timeout 5 /usr/bin/varnelo-bieter "$work/request.x83" >/dev/null 2>&1 || status=$?
if [[ $status -ne 124 ]]; then
  echo "varnelo-bieter ended with $status instead of running" >&2
  exit 1
fi

echo "== lintian"
lintian --fail-on error "$package"
echo "check-package: $(basename "$package") ($(du -k "$package" | cut -f1) KiB) installed, used and removed"

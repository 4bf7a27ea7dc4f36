#!/usr/bin/env bash
# Checks that every tracked C++ source and header is formatted as the root
# .clang-format says; lists the files that are not and fails if there are any.
#
#   scripts/check-format.sh            check
#   CLANG_FORMAT=clang-format-14 scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT not found (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-format: no tracked sources found" >&2
  exit 1
fi
unformatted=()
for file in "${files[@]}"; do
  if ! "$CLANG_FORMAT" --dry-run -Werror --style=file "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done
if [[ ${#unformatted[@]} -ne 0 ]]; then
  echo "Not formatted with .clang-format (${#unformatted[@]} of ${#files[@]} files):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "Format them with: clang-format -i <file>" >&2
  exit 1
fi
echo "check-format: all ${#files[@]} files formatted"

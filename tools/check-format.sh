#!/bin/sh
# Checks that every C++ file of the project is formatted as .clang-format says, and names the
# ones that are not. Usage: tools/check-format.sh [--fix]   (--fix formats them in place)
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp')
if [ "${1:-}" = "--fix" ]; then
  # shellcheck disable=SC2086
  clang-format -i $files
  exit 0
fi
bad=""
for f in $files; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
  echo "format: not formatted as .clang-format says (tools/check-format.sh --fix formats them):"
  for f in $bad; do echo "  $f"; done
  exit 1
fi
echo "format: clean"

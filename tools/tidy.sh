#!/bin/sh
# Runs the bug-finding checks of .clang-tidy over every source file the build compiles; each of
# our headers is checked where a source includes it (.clang-tidy's header filter), once per
# source. The header check's units are left out: they only include a header that the sources'
# runs already read, and made the run nearly twice as long. Any finding fails the run.
# Usage: tools/tidy.sh [build-folder]   (default build-tidy; only configured, never built)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-tidy}
# Configuring writes the compile commands and the include roots: all that clang-tidy reads.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERGELANE_CHECK_HEADERS=OFF >/dev/null
# The cores this process may use (a run pinned to two cores gets two jobs).
jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# -Wno-unknown-warning-option: clang does not know every warning flag g++ is given.
run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  >"$log" 2>&1 || status=$?
# clang-tidy counts the warnings it suppressed in third-party headers; only findings are shown.
grep -v -e 'warnings generated' -e 'warnings and [0-9]* errors\? generated' -e '^clang-tidy-[0-9]* ' \
  -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' -e '^Running clang-tidy' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "tidy: findings above"
  exit 1
fi
echo "tidy: clean"

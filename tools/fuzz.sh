#!/bin/sh
# Builds the libFuzzer targets (the fuzz preset: clang, ASan, UBSan) and runs each for SECONDS
# (default 30), starting from its committed seeds in fuzz/corpus/<name>/. Inputs the fuzzer finds
# go to build-fuzz/corpus/<name>/, never into the seeds; a crash stops the script with its input
# in build-fuzz/crashes/, to be turned into a fixture test.
# Usage: sh tools/fuzz.sh [SECONDS] [TARGET...]
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
[ $# -gt 0 ] && shift
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build-fuzz/crashes
# The preference target writes a small database per input; in memory that is a hundred times
# faster than on a disk that syncs.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  if [ $# -gt 0 ]; then
    case " $* " in *" $name "*) ;; *) continue ;; esac
  fi
  mkdir -p "build-fuzz/corpus/$name" "fuzz/corpus/$name"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  "$target" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$name-" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
    || status=1
done
exit $status

#!/bin/sh
# Builds the libFuzzer targets (the fuzz preset: clang, ASan, UBSan) and runs each for SECONDS
# (default 30), starting from its committed seeds in fuzz/corpus/<name>/. Inputs the fuzzer finds
# go to build-fuzz/corpus/<name>/, never into the seeds; a crash stops the script with its input
# in build-fuzz/crashes/, to be turned into a fixture test.
# Usage: sh tools/fuzz.sh [SECONDS] [TARGET...]   (targets run side by side, one a core)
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
# The targets run side by side, one a core (as many at once as this process may use cores).
jobs=$(nproc 2>/dev/null || echo 1)
logs=build-fuzz/logs
mkdir -p "$logs"
status=0
running=""
# Waits for the targets started, then shows each one's output in turn.
finish_batch() {
  for name in $running; do
    wait "$(cat "$logs/$name.pid")" || status=1
    echo "fuzz: $name for ${SECONDS_EACH}s"
    cat "$logs/$name.log"
  done
  running=""
}
count=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  if [ $# -gt 0 ]; then
    case " $* " in *" $name "*) ;; *) continue ;; esac
  fi
  mkdir -p "build-fuzz/corpus/$name" "fuzz/corpus/$name"
  "$target" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$name-" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
    >"$logs/$name.log" 2>&1 &
  echo $! >"$logs/$name.pid"
  running="$running $name"
  count=$((count + 1))
  if [ "$count" -ge "$jobs" ]; then
    finish_batch
    count=0
  fi
done
finish_batch
exit $status

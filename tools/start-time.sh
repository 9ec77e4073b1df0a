#!/bin/sh
# Time from process start to the first frame, the median of several starts: headless (no window,
# no sound) to the end of its first frame, and in a real window under Xvfb (software GL) to the
# game's line that its first frame is on screen; each against its limit.
# Usage: sh tools/start-time.sh [BUILD_DIR]   (a Release build; default: build)
set -eu
cd "$(dirname "$0")/.."
BIN="${1:-build}/mergelane"
RUNS=11
HEADLESS_LIMIT_MS=60
WINDOW_LIMIT_MS=300
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT

# The middle of RUNS numbers, one a line.
median() {
  sort -n | sed -n "$(( (RUNS + 1) / 2 ))p"
}

# Milliseconds from starting the given command to its end.
run_ms() {
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

# Milliseconds from starting the given command to its line that the first frame is on screen;
# the command then runs to its end.
first_frame_ms() {
  start=$(date +%s%N)
  end=$("$@" 2>&1 | while IFS= read -r line; do
    case "$line" in *"The first frame is on screen"*) date +%s%N ;; esac
  done)
  if [ -n "$end" ]; then
    echo $(( (end - start) / 1000000 ))
  else
    echo "  the game never said its first frame was on screen" >&2
    echo 999999
  fi
}

# The median of RUNS runs of a measure: median_of MEASURE COMMAND...
median_of() {
  for _ in $(seq "$RUNS"); do "$@"; done | median
}

status=0
report() {  # name, measured, limit
  verdict=ok
  [ "$2" -le "$3" ] || { verdict=SLOW; status=1; }
  printf '  %-30s %5d ms  (at most %d ms, ratio %s)  %s\n' "$1" "$2" "$3" \
    "$(awk -v m="$2" -v l="$3" 'BEGIN { printf "%.2f", m / l }')" "$verdict"
}

echo "start to the first frame, median of $RUNS:"
report "headless" "$(median_of run_ms "$BIN" --headless --frames 1 --data-dir "$DATA/h")" "$HEADLESS_LIMIT_MS"
if command -v xvfb-run >/dev/null 2>&1; then
  # One X server for every windowed start, so its own start-up is not counted.
  Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  report "window on screen (Xvfb, software GL)" \
    "$(DISPLAY=:97 median_of first_frame_ms "$BIN" --frames 1 --data-dir "$DATA/w")" \
    "$WINDOW_LIMIT_MS"
  kill "$xvfb"
else
  echo "  window: Xvfb is not installed (sh tools/install-deps.sh)"
fi
exit "$status"

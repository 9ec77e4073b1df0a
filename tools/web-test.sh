#!/bin/sh
# Tests the game in a browser: installs Debian's chromium and the test's npm packages if they
# are missing, builds the site if there is none, and plays it headless in a phone's viewport
# from a plain static server (tools/web-test/test.mjs says what it checks). Writes
# build-web/screenshot.png.
#
#   sh tools/web-test.sh           the checks
#   sh tools/web-test.sh --bench   the browser benchmark instead (tools/web-bench.mjs)
#   sh tools/web-test.sh --build   build the site again first
#   sh tools/web-test.sh --prepare install and build what the checks need, then stop
#
# CHROMIUM names another chromium binary.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SITE=$ROOT/build-web/site

mode=test
rebuild=""
for arg in "$@"; do
  case "$arg" in
    --bench) mode=bench ;;
    --build) rebuild=1 ;;
    --prepare) mode=prepare ;;
    *)
      echo "usage: sh tools/web-test.sh [--bench | --prepare] [--build]" >&2
      exit 2
      ;;
  esac
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

need=""
if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1; then need="$need chromium"; fi
command -v node >/dev/null 2>&1 || need="$need nodejs"
command -v npm >/dev/null 2>&1 || need="$need npm"
command -v python3 >/dev/null 2>&1 || need="$need python3"
if [ -n "$need" ]; then
  echo "web-test: installing$need" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $need
fi

# The lock file pins every package; an install that matches it is kept.
if ! (cd tools/web-test && npm ls --omit=dev >/dev/null 2>&1); then
  (cd tools/web-test && npm ci --no-audit --no-fund --loglevel=error)
fi

if [ -n "$rebuild" ] || [ ! -f "$SITE/mergelane.wasm" ]; then
  sh tools/web.sh
fi

if [ "$mode" = prepare ]; then
  echo "web-test: the browser, the test's packages and the site are ready" >&2
  exit 0
fi

if [ "$mode" = bench ]; then
  # The awake board's frame program, for the browser beside the site's build and natively in
  # the Release build; each brought up to date (a step that has nothing to do costs nothing).
  NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs" \
    cmake --build build-web/game --target awake_frame
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build build --target awake_frame render_frame
  web_awake=$ROOT/build-web/game/awake_frame.js
  native_awake=$ROOT/build/bench/awake_frame
  exec node tools/web-bench.mjs "$SITE" "$web_awake" "$native_awake"
fi
exec node tools/web-test/test.mjs "$SITE" "$ROOT/build-web/screenshot.png"

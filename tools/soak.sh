#!/bin/sh
# The long soak: the bot plays THROWS cubes (default 20000) through restarts and new fields in
# both endless modes, checking the board after every frame, and fails when resident memory grows
# by more than 5 MB after the first 2000 throws. About seven minutes on a Release build; the
# test suite runs a short version of the same session.
# Usage: sh tools/soak.sh [THROWS]
set -eu
cd "$(dirname "$0")/.."
THROWS="${1:-20000}"
sh tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target test_game_automation
MERGELANE_SOAK_THROWS="$THROWS" build/tests/test_game_automation --gtest_filter='Soak.*'

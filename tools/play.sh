#!/bin/sh
# Installs what the game needs, builds it in Release and starts it in a window.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERGELANE_BUILD_TESTS=OFF -DMERGELANE_BUILD_BENCH=OFF
cmake --build build --target mergelane
exec ./build/mergelane "$@"

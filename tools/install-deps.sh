#!/bin/sh
# Installs every Debian package the game, its tests and its benchmarks need. Safe to run again.
set -eu
PACKAGES="build-essential cmake ninja-build ccache pkg-config git
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libtweeny-dev
  nlohmann-json3-dev libepoxy-dev libspdlog-dev libfmt-dev libfast-float-dev libcli11-dev
  libsqlite3-dev libgtest-dev libbenchmark-dev libpng-dev clang-tidy clang-format
  libgl1-mesa-dri libegl1 xvfb xauth xdotool fonts-dejavu-core
  clang libclang-rt-14-dev"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $missing
fi

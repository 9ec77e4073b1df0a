#!/bin/sh
# The game in a browser: installs what the build needs, builds the libraries (once, into a
# cache) and the game with emscripten, and writes a static site to build-web/site/.
#
#   sh tools/web.sh          build the site
#   sh tools/web.sh serve    build it if needed and serve it on http://127.0.0.1:8080/
#
# The site is plain files: any static host serves it (over https, for offline play).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=$ROOT/build-web
SITE=$OUT/site
PORT=${MERGELANE_WEB_PORT:-8080}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

install_packages() {
  PACKAGES="emscripten binaryen dpkg-dev cmake ninja-build ccache python3 python3-fonttools
    fonts-dejavu-core nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libtweeny-dev
    libfast-float-dev"
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  # The libraries are built from Debian's sources: apt needs deb-src entries beside the deb ones.
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "web: adding deb-src entries beside the machine's apt sources" >&2
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      case "$f" in *mergelane-src.sources) continue ;; esac
      sed -n '/^Types:.*deb/,$p' "$f" | sed 's/^Types:.*/Types: deb-src/'
      echo
    done | $SUDO tee /etc/apt/sources.list.d/mergelane-src.sources >/dev/null
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
        $SUDO tee /etc/apt/sources.list.d/mergelane-src.list >/dev/null
    fi
    need_update=1
  fi
  if [ -n "$missing" ] || [ -n "${need_update:-}" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
  fi
  if [ -n "$missing" ]; then
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
  fi
}

build_site() {
  install_packages
  # emscripten runs on the machine's node, which must find Debian's modules (acorn).
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  prefix=$(sh tools/web-libs.sh | tail -1)

  # The assets the game reads, and the fonts where the game finds them on Debian, cut down to
  # the characters it can show. Their hinting stays: without it FreeType's auto-hinter works out
  # every glyph at every size, which made the first gameplay frame tens of milliseconds longer.
  assets=$OUT/assets
  fonts=$OUT/fonts
  rm -rf "$assets" "$fonts"
  mkdir -p "$assets" "$fonts"
  cp -r assets/. "$assets/"
  for font in DejaVuSans DejaVuSans-Bold; do
    # Debian's fonttools, which a python3 of the user's own may not see.
    /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$font.ttf" \
      --unicodes=U+0020-007E --output-file="$fonts/$font.ttf"
  done

  # The game at -O2: fast enough for a phone's frame; the libraries decide their own levels.
  emcmake cmake -S . -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" \
    -DMERGELANE_THREADS=OFF -DMERGELANE_BUILD_TESTS=OFF -DMERGELANE_BUILD_BENCH=OFF \
    -DMERGELANE_CHECK_HEADERS=OFF -DMERGELANE_WEB_PREFIX="$prefix" \
    -DMERGELANE_WEB_ASSETS="$assets" -DMERGELANE_WEB_FONTS="$fonts" >"$OUT/configure.log" 2>&1 ||
    { cat "$OUT/configure.log" >&2; exit 1; }
  cmake --build "$OUT/game" --target mergelane

  rm -rf "$SITE"
  mkdir -p "$SITE"
  for f in mergelane.js mergelane.wasm mergelane.data; do cp "$OUT/game/$f" "$SITE/"; done
  cp app/web/index.html app/web/shell.js app/web/sw.js app/web/manifest.webmanifest "$SITE/"
  python3 tools/web-icons.py "$SITE"
  # The service worker's cache is named after this build, so a new build replaces the old one
  # whole.
  build=$(cd "$SITE" && find . -type f ! -name sw.js | sort | xargs sha256sum | sha256sum | cut -c1-12)
  sed -i "s/__BUILD__/$build/g" "$SITE/sw.js"
  echo "web: the site is in build-web/site (build $build)" >&2
}

case "${1:-build}" in
  build)
    build_site
    ;;
  serve)
    [ -f "$SITE/mergelane.wasm" ] || build_site
    echo "web: serving the game on http://127.0.0.1:$PORT/ (Ctrl-C stops)"
    exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE"
    ;;
  *)
    echo "usage: sh tools/web.sh [serve]" >&2
    exit 2
    ;;
esac

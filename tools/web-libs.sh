#!/bin/sh
# Builds the C libraries the browser build links (SDL2, SDL2_mixer, SDL2_ttf, freetype, libpng,
# zlib, Bullet, SQLite) from Debian's own sources with emscripten, static and single-threaded,
# into one prefix. The prefix is kept in a cache folder named after the libraries' versions, the
# emscripten version and this script, so a second run reuses it. Prints the prefix's path last.
#
#   sh tools/web-libs.sh            build (or reuse) the libraries; the last line is the prefix
#
# Needs emscripten and the deb-src entries tools/web.sh sets up.
set -eu
cd "$(dirname "$0")/.."

# Each library: Debian's source package. Optimisation per library: the physics runs every frame
# and is built for speed; the rest is built for size (it runs rarely or is bound by the browser).
SOURCES="libsdl2 libsdl2-mixer libsdl2-ttf freetype libpng1.6 zlib bullet sqlite3"
SPEED="-O2"
SIZE="-Oz"
JOBS=$(nproc 2>/dev/null || echo 2)

emcc_version=$(emcc -dumpversion 2>/dev/null || emcc --version | head -1)
versions=""
for s in $SOURCES; do
  # Every version the archive lists, newest first: a security suite may list a version whose
  # files it no longer holds, and the fetch falls back to the next.
  v=$(apt-cache showsrc --only-source "$s" 2>/dev/null | sed -n 's/^Version: //p' | tr '\n' ' ')
  if [ -z "$v" ]; then
    echo "web-libs: no source package '$s' (is there a deb-src entry?)" >&2
    exit 1
  fi
  versions="$versions $s=$v;"
done
key=$(printf '%s\n%s\n' "$emcc_version $versions" "$(cat "$0")" | sha256sum | cut -c1-16)
CACHE_ROOT=${MERGELANE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mergelane-web}
PREFIX=$CACHE_ROOT/libs-$key
# One build of a set at a time: a second run (another checkout's, say) waits for the first and
# then reuses what it built, instead of emptying the folders the first is building in.
mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/libs-$key.lock"
if ! flock -n 9; then
  echo "web-libs: waiting for another build of the same libraries" >&2
  flock 9
fi
if [ -f "$PREFIX/.complete" ]; then
  echo "web-libs: reusing the libraries in the cache" >&2
  echo "$PREFIX"
  exit 0
fi

WORK=$CACHE_ROOT/work-$key
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$PREFIX/include" "$PREFIX/lib"
log=$WORK/build.log
echo "web-libs: building the libraries (log in $log)" >&2

# Fetches and unpacks source package $1 into $WORK, trying each listed version in turn; prints
# the folder it unpacked to.
fetch() {
  for v in $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p'); do
    if (cd "$WORK" && apt-get source -q "$1=$v" >>"$log" 2>&1); then
      upstream=$(echo "$v" | sed -e 's/^[0-9]*://' -e 's/-[^-]*$//' -e 's/[+~]dfsg.*//' -e 's/\.dfsg.*//')
      dir=$(find "$WORK" -maxdepth 1 -type d -name "*-$upstream*" | head -1)
      [ -n "$dir" ] && { echo "$dir"; return 0; }
    fi
  done
  echo "web-libs: could not fetch the source of '$1'" >&2
  tail -20 "$log" >&2
  return 1
}

# Configures, builds and installs CMake project $1 with the optimisation $2 and options after it.
cmake_lib() {
  src=$1
  opt=$2
  shift 2
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$src/build-web" -j "$JOBS" >>"$log" 2>&1
  cmake --install "$src/build-web" >>"$log" 2>&1
}

step() { echo "web-libs: $1" >&2; }

zlib() {
  # Its CMake build in Debian's source does not configure; its C files compile alone.
  src=$(fetch zlib)
  (
    cd "$src"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
      inftrees trees uncompr zutil; do
      emcc $SIZE -DNDEBUG -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$c.c" -o "$c.o"
    done
    emar rcs "$PREFIX/lib/libz.a" ./*.o
    cp zlib.h zconf.h "$PREFIX/include/"
  ) >>"$log" 2>&1
}

libpng() {
  src=$(fetch libpng1.6)
  cmake_lib "$src" "$SIZE" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" -DSKIP_INSTALL_PROGRAMS=ON
}

# freetype with the modules the game's TrueType fonts need, and no others.
freetype() {
  src=$(fetch freetype)
  cat >"$src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  cmake_lib "$src" "$SIZE" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}

# SDL2 on the page's one thread: no threads, no dynamic loading, and none of the parts the game
# does not use (its own renderers, joysticks, haptics, sensors, power, locale). Most of its time
# is configure checks, one at a time.
sdl2() {
  src=$(fetch libsdl2)
  cmake_lib "$src" "$SIZE" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_LOADSO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF
}

# The game plays raw samples it draws itself: every codec off.
sdl2_mixer() {
  src=$(fetch libsdl2-mixer)
  cmake_lib "$src" "$SIZE" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_INSTALL=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
}

sdl2_ttf() {
  src=$(fetch libsdl2-ttf)
  cmake_lib "$src" "$SIZE" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
}

bullet() {
  src=$(fetch bullet)
  cmake_lib "$src" "$SPEED" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}

# SQLite: the amalgamation is made by its own configure with the machine's compiler, then
# compiled alone, single-threaded.
sqlite() {
  src=$(fetch sqlite3)
  (
    cd "$src"
    mkdir -p amalgamation
    cd amalgamation
    ../configure --disable-tcl >/dev/null
    make sqlite3.c
    # Without the parts the game's SQL does not use (JSON functions, UTF-16 text, shared cache,
    # progress callbacks, deprecated calls), all of which the amalgamation can leave out.
    emcc $SIZE -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
      -DSQLITE_OMIT_JSON -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_SHARED_CACHE \
      -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_MEMSTATUS=0 \
      -c sqlite3.c -o sqlite3.o
    emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
  ) >>"$log" 2>&1
}

# The chains that do not need each other are built side by side, each with a log of its own:
# much of a library's build is a configure or a compile that uses one core, so one chain alone
# would leave the others' cores idle. SDL2_ttf needs both SDL2 and freetype, so it comes last.
chain() {
  log=$WORK/$1.log
  shift
  for part in "$@"; do
    step "$part"
    $part
  done
}
pids=""
start_chain() {
  (chain "$@") &
  pids="$pids $!"
}
step zlib
zlib
start_chain sdl sdl2 sdl2_mixer
start_chain png libpng freetype
start_chain bullet bullet
start_chain sqlite sqlite
failed=""
for pid in $pids; do wait "$pid" || failed=1; done
if [ -n "$failed" ]; then
  for f in "$WORK"/*.log; do
    echo "web-libs: $f" >&2
    tail -20 "$f" >&2
  done
  exit 1
fi
step sdl2_ttf
sdl2_ttf
echo "$versions" >"$PREFIX/versions.txt"
touch "$PREFIX/.complete"
rm -rf "$WORK"
step "done"
echo "$PREFIX"

#!/usr/bin/env bash
# The web build: installs what is missing, builds the libraries once into a cache that later
# runs reuse, builds the game into build-web/ and serves it on http://127.0.0.1:8080/.
#   bash scripts/web.sh               build and serve
#   bash scripts/web.sh --dist DIR    build and write the static files to DIR instead
#   bash scripts/web.sh --build-only  build, neither serve nor write
# PELMAXO_WEB_CACHE chooses the cache folder (default ~/.cache/pelmaxo-web).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dist=""
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --dist) dist=${2:?--dist needs a folder}; serve=0; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "web.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

cache=${PELMAXO_WEB_CACHE:-$HOME/.cache/pelmaxo-web}
prefix=$cache/prefix
jobs=$(nproc)

bash scripts/setup.sh
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
need=()
for p in emscripten dpkg-dev tcl fonts-league-spartan; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# Debian's source packages of the libraries, from the suite the machine runs.
src_list=/etc/apt/sources.list.d/pelmaxo-web-src.sources
if [ ! -f "$src_list" ]; then
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    "${as_root[@]}" tee "$src_list" >/dev/null
  fresh_lists=1
fi
if [ ${#need[@]} -gt 0 ] || [ -n "${fresh_lists:-}" ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  [ ${#need[@]} -eq 0 ] || "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Debian's emscripten works offline given three things: acorn from Debian's node modules, no
# HTML minifier (it is not packaged), and a cache it may write to (the packaged one is frozen
# and read-only). Its ports (-sUSE_SDL=2 ...) download at build time, so the libraries are
# built here instead.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=$cache/emcache
export EM_FROZEN_CACHE=
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$cache"
  cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp"
  chmod -R u+w "$EM_CACHE.tmp"
  mv "$EM_CACHE.tmp" "$EM_CACHE"
fi

# A library's Debian source, unpacked into $cache/src/NAME/tree.
fetch_source() {
  local name=$1 package=$2
  echo "web.sh: building $name for the web"
  mkdir -p "$cache/src" "$cache/stamps"
  rm -rf "$cache/src/$name"
  mkdir "$cache/src/$name"
  (cd "$cache/src/$name" && apt-get source -qq --download-only "$package" >/dev/null 2>&1 &&
    dpkg-source -x --no-check ./*.dsc tree >/dev/null)
}

# One library configured with emcmake and installed into the prefix. A stamp per library keeps
# a finished one from being built again.
build_lib() {
  local name=$1 package=$2
  shift 2
  [ -f "$cache/stamps/$name" ] && return 0
  fetch_source "$name" "$package"
  local dir=$cache/src/$name
  emcmake cmake -S "$dir/tree" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/configure.log" 2>&1 ||
    { tail -30 "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 ||
    { tail -30 "$dir/build.log" >&2; exit 1; }
  cmake --install "$dir/build" >/dev/null
  touch "$cache/stamps/$name"
}

# zlib's CMake file names Windows sources that Debian's tarball leaves out: its few C files are
# compiled as they are.
if [ ! -f "$cache/stamps/zlib" ]; then
  fetch_source zlib zlib
  (cd "$cache/src/zlib/tree" && mkdir -p obj "$prefix/lib" "$prefix/include" &&
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
      inftrees trees uncompr zutil; do emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$c.c" -o "obj/$c.o" || exit 1; done &&
    emar rcs "$prefix/lib/libz.a" obj/*.o && cp zlib.h zconf.h "$prefix/include/")
  touch "$cache/stamps/zlib"
fi
# SQLite's one-file build is made from its source tree by its own makefile (with tclsh), then
# compiled for the web without threads; the leaderboard opens it without WAL there.
if [ ! -f "$cache/stamps/sqlite" ]; then
  fetch_source sqlite sqlite3
  (cd "$cache/src/sqlite/tree" && mkdir -p host && cd host && ../configure >/dev/null 2>&1 &&
    make sqlite3.c >/dev/null 2>&1 &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -c sqlite3.c \
      -o sqlite3.o && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h "$prefix/include/") || { echo "web.sh: SQLite did not build" >&2; exit 1; }
  touch "$cache/stamps/sqlite"
fi
build_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF
build_lib freetype freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include"
build_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# The header-only PNG writer, from Debian's package, where the web compiler looks.
mkdir -p "$prefix/include/stb"
cp -p /usr/include/stb/stb_image_write.h "$prefix/include/stb/"

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMAXO_WEB_PREFIX="$prefix" \
  -DPELMAXO_TESTS=OFF -DPELMAXO_BENCH=OFF -DPELMAXO_TOOLS=OFF >/dev/null
cmake --build build-web -j "$jobs" --target pelmaxo_page

files=(index.html pelmaxo.js pelmaxo.wasm pelmaxo.data manifest.webmanifest sw.js pelmaxo-192.png
  pelmaxo-512.png pelmaxo-maskable-512.png)
if [ -n "$dist" ]; then
  mkdir -p "$dist"
  for f in "${files[@]}"; do cp "build-web/web/$f" "$dist/"; done
  echo "web.sh: the static files are in $dist"
elif [ "$serve" = 1 ]; then
  echo "web.sh: serving on http://127.0.0.1:8080/ (Ctrl-C stops)"
  cd "$root/build-web/web"
  exec python3 -m http.server 8080 --bind 127.0.0.1
fi

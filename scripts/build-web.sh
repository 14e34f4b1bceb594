#!/usr/bin/env bash
# Builds the web page into build-web/dist/: index.html with its files, for any
# static web server, and quillet.html, the whole page in one file, for opening
# from disk.  The Generator's core, the text preparation and the emulated PC are
# compiled to WebAssembly by Debian's emscripten; liblz4 is built from Debian's
# source package, fetched and checked by fetch-debian-source.sh, and
# the Unicode data the conversion reads is taken from the host's utf8proc
# (web/unicode).
# --out DIR builds into DIR instead of build-web/ (the tests build inside their
# build folder); the page is then in DIR/dist/.
#   scripts/build-web.sh [--skip-install] [--out DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

install=yes
out="$root/build-web"
while [ $# -gt 0 ]; do
  case "$1" in
    --skip-install) install=""; shift ;;
    --out) out=$(realpath -m "$2"); shift 2 ;;
    *) echo "build-web: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -z "$install" ] || scripts/install-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8

lz4_source=$(scripts/fetch-debian-source.sh lz4 "$out/sources/lz4")

# The text preparation's Unicode data, taken from the host's utf8proc (Debian's
# libutf8proc-dev, the library native quillet make uses) by a host program, so
# that the page carries only the tables the conversion reads.
mkdir -p "$out/unicode"
if [ ! -s "$out/unicode/unicode_tables.h" ] || [ web/unicode/unicode_tables_tool.cpp -nt "$out/unicode/unicode_tables.h" ]; then
  c++ -std=c++20 -O2 web/unicode/unicode_tables_tool.cpp -lutf8proc -o "$out/unicode/unicode_tables_tool"
  "$out/unicode/unicode_tables_tool" "$out/unicode/unicode_tables.h"
fi

# The page's one npm library, fflate, which packs the parts of a split text into
# a zip: pinned by web/package-lock.json, installed beside the build.
modules="$out/page-modules"
if [ ! -d "$modules/node_modules/fflate" ] || ! cmp -s web/package-lock.json "$modules/package-lock.json"; then
  mkdir -p "$modules"
  cp web/package.json web/package-lock.json "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi

# emscripten keeps its cache of system libraries in a folder of its own; a
# private one works for any user, also where /usr/share is not writable.
export EM_CACHE="${EM_CACHE:-$out/emscripten-cache}"
if [ ! -d "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
  mkdir -p "$EM_CACHE"
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"
fi

# emscripten's tools need Debian's node modules (acorn), which node finds only
# through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S . -B "$out/wasm" -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF \
  -DQUILLET_BUILD_DOS=OFF -DQUILLET_UNICODE_TABLES_DIR="$out/unicode" \
  -DLZ4_SOURCE_DIR="$lz4_source" \
  -DQUILLET_WEB_DIST="$out/dist" -DQUILLET_ZIP_SCRIPT="$modules/node_modules/fflate/umd/index.js" >/dev/null
cmake --build "$out/wasm" --target web_page -j "$jobs"
echo "build-web: the page is in $out/dist/ (index.html, and quillet.html in one file)"

#!/usr/bin/env bash
# The emulated PC's End/Home figure as WebAssembly in headless Chromium, for two
# revisions side by side in the same run: each revision's tree is built by
# emscripten as the web page's build has it (liblz4 from Debian's source, the
# Unicode tables from the host's utf8proc; libx86emu from Debian's source for a
# revision that still runs on it, which later ones ignore)
# with this tree's bench on it, then the two run in turn, ROUNDS times, and the
# median of each figure is printed for both with their ratio.
#   bench/emulator/measure_wasm.sh OLD NEW [ROUNDS]
# Needs what the web page's build and test need (scripts/build-web.sh,
# web/test/run_page_test.sh): emscripten, node, Chromium, puppeteer-core.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"
[ $# -ge 2 ] || { echo "usage: measure_wasm.sh OLD NEW [ROUNDS]" >&2; exit 2; }
old=$1 new=$2 rounds=${3:-3}
out="$root/build-bench/wasm"
mkdir -p "$out"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6

x86emu_source=$(scripts/fetch-debian-source.sh libx86emu "$out/sources/libx86emu")
lz4_source=$(scripts/fetch-debian-source.sh lz4 "$out/sources/lz4")
# The page's zip script is no part of the bench; the tree's page asks for one.
touch "$out/no-zip-script.js"
# The Unicode tables the web page's build takes from the host's utf8proc
# (scripts/build-web.sh), made once by this tree's tool.
mkdir -p "$out/unicode"
if [ ! -s "$out/unicode/unicode_tables.h" ]; then
  c++ -std=c++20 -O2 web/unicode/unicode_tables_tool.cpp -lutf8proc -o "$out/unicode/unicode_tables_tool"
  "$out/unicode/unicode_tables_tool" "$out/unicode/unicode_tables.h"
fi
export EM_CACHE="${EM_CACHE:-$out/emscripten-cache}"
if [ ! -d "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
  mkdir -p "$EM_CACHE"
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"
fi
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

modules="$out/web-test"
if [ ! -d "$modules/node_modules/puppeteer-core" ] || ! cmp -s web/test/package-lock.json "$modules/package-lock.json"; then
  mkdir -p "$modules"
  cp web/test/package.json web/test/package-lock.json "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi

build_revision() {
  local commit dir
  commit=$(git rev-parse --verify "$1^{commit}")
  dir="$out/$commit"
  if [ ! -f "$dir/build/emulator_bench_wasm.js" ]; then
    rm -rf "$dir/source"
    mkdir -p "$dir/source"
    git archive "$commit" | tar -x -C "$dir/source"
    emcmake cmake -S "$here/wasm" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
      -DQUILLET_TREE="$dir/source" -DX86EMU_SOURCE_DIR="$x86emu_source" \
      -DLZ4_SOURCE_DIR="$lz4_source" -DQUILLET_UNICODE_TABLES_DIR="$out/unicode" \
      -DQUILLET_ZIP_SCRIPT="$out/no-zip-script.js" >/dev/null
    cmake --build "$dir/build" -j "$jobs" --target emulator_bench_wasm >/dev/null
  fi
  echo "$dir/build/emulator_bench_wasm.js"
}

old_module=$(build_revision "$old")
new_module=$(build_revision "$new")
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 0; round < rounds; ++round)); do
  node "$here/wasm/run_in_chromium.mjs" "$old_module" "$modules/node_modules" | sed 's/^/old /' >>"$results"
  node "$here/wasm/run_in_chromium.mjs" "$new_module" "$modules/node_modules" | sed 's/^/new /' >>"$results"
done
"$here/median_table.sh" "$results" "$old" "$new" "$rounds"

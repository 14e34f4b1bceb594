#!/usr/bin/env bash
# Makes the golden pictures of quillet shot's tests again, in tests/previews/golden/,
# from a build (default build/):  scripts/golden-pictures.sh [BUILD_DIR]
# Look at every picture before committing it: the tests take them as the truth.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
golden=$(realpath tests/previews/golden)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp examples/sample.txt "$work/SAMPLE.TXT"
cp "$build/tests/previews/ALLCELLS.com" "$work/"
cd "$work"
"$build/bin/quilgen" SAMPLE.TXT /e >/dev/null
shot() { "$build/bin/quillet" shot "$@"; }
# The same cases as tests/previews/shot_test.cpp.
shot ALLCELLS.com -o "$golden/all-cells-vga.png"
shot ALLCELLS.com --machine mda -o "$golden/all-cells-mda.png"
shot SAMPLE.com -o "$golden/sample-vga.png"
shot SAMPLE.com --machine ega-mono --keys PgDn -o "$golden/sample-ega-mono-pgdn.png"
shot SAMPLE.com --machine ega -o "$golden/sample-ega.png"
for name in greek russian; do "$build/bin/quillet" make "$OLDPWD/tests/previews/fixtures/$name.txt" -q; done
shot GREEK.com -o "$golden/greek-vga.png"
shot RUSSIAN.com -o "$golden/russian-vga.png"
shot RUSSIAN.com --machine ega-mono -o "$golden/russian-ega-mono.png"
shot RUSSIAN.com --machine ega -o "$golden/russian-ega.png"
echo "golden-pictures: made $(ls "$golden"/*.png | wc -l) pictures in tests/previews/golden"

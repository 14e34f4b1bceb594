#!/usr/bin/env bash
# Makes the README's gallery again with quillet shot, from a build (default
# build/):  scripts/gallery.sh [BUILD_DIR]
# The sample's first page on the four machines and a page through /s, and a
# Greek page in its own letters, in docs/images/gallery/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
gallery=$(realpath -m docs/images/gallery)
mkdir -p "$gallery"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp examples/sample.txt "$work/SAMPLE.TXT"
cd "$work"
"$build/bin/quilgen" SAMPLE.TXT /e >/dev/null
for machine in vga ega-mono cga mda; do
  "$build/bin/quillet" shot SAMPLE.com --machine "$machine" -o "$gallery/sample-$machine.png"
done
"$build/bin/quillet" shot SAMPLE.com /s --keys PgDn -o "$gallery/sample-vga-s-pgdn.png"
# A text in its own letters: Greek in code page 737, its font carried.
"$build/bin/quillet" make "$OLDPWD/tests/previews/fixtures/greek.txt" -q
"$build/bin/quillet" shot GREEK.com -o "$gallery/greek-vga.png"
echo "gallery: $(ls "$gallery" | wc -l) pictures in docs/images/gallery"

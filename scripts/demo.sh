#!/usr/bin/env bash
# Sets everything up, builds the programs alone (the release preset: no tests),
# turns the bundled sample text into build-release/demo/SAMPLE.com, a DOS program
# that shows it, with each of quilgen and quillet (quillet's in
# build-release/demo/quillet/), and shows its first page on the emulated PC.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release

bin=$(pwd)/build-release/bin
mkdir -p build-release/demo/quillet
cd build-release/demo
"$bin/quilgen" ../../examples/sample.txt /e
ls -l SAMPLE.com
# The same text through quillet make, as a text of today would go.
(cd quillet && "$bin/quillet" make ../../../examples/sample.txt && "$bin/quillet" info SAMPLE.com)
# Its first page, as the emulated PC shows it.
"$bin/pcsim" SAMPLE.com
echo "Run SAMPLE.COM under DOS, DOSBox or FreeDOS to read it;"
echo "build-release/bin/pcsim --keys PgDn,End build-release/demo/SAMPLE.com previews other pages;"
echo "build-release/bin/quillet make YOUR.TXT makes a program of a text of your own."

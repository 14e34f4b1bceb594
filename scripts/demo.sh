#!/usr/bin/env bash
# Sets everything up, builds quilgen and quillet, turns the bundled sample text
# into build/demo/SAMPLE.com, a DOS program that shows it, with each (quillet's in
# build/demo/quillet/), and shows the first page on the emulated PC.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p build/demo
cd build/demo
../bin/quilgen ../../examples/sample.txt /e
ls -l SAMPLE.com
# The same text through quillet make, as a text of today would go.
mkdir -p quillet
(cd quillet && ../../bin/quillet make ../../../examples/sample.txt && ../../bin/quillet info SAMPLE.com)
# Its first page, as the emulated PC shows it.
../bin/pcsim SAMPLE.com
echo "Run SAMPLE.COM under DOS, DOSBox or FreeDOS to read it;"
echo "build/bin/pcsim --keys PgDn,End build/demo/SAMPLE.com previews other pages;"
echo "build/bin/quillet make YOUR.TXT makes a program of a text of your own."

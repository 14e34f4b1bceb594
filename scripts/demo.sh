#!/usr/bin/env bash
# Sets everything up, builds quilgen, turns the bundled sample text into
# build/demo/SAMPLE.com, a DOS program that shows it, and shows its first page
# on the emulated PC.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p build/demo
cd build/demo
../bin/quilgen ../../examples/sample.txt /e
ls -l SAMPLE.com
# Its first page, as the emulated PC shows it.
../bin/pcsim SAMPLE.com
echo "Run SAMPLE.COM under DOS, DOSBox or FreeDOS to read it;"
echo "build/bin/pcsim --keys PgDn,End build/demo/SAMPLE.com previews other pages."

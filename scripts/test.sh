#!/usr/bin/env bash
# Sets everything up and runs every test: a plain build in build/ and its Debian
# package installed and run, the Windows programs in build-windows/ under wine,
# then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/, and the fuzz targets, each for a
# bounded number of runs, built with clang and libFuzzer in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# The Debian package from that build, installed, run and removed again.
scripts/check-package.sh build

# The Windows programs, cross-compiled, and their tests under wine.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
cmake --build build-windows -j "$jobs"
ctest --test-dir build-windows --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

cmake -S . -B build-fuzz -DQUILLET_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"

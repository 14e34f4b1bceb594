#!/usr/bin/env bash
# Runs one fuzz target for longer and keeps what it finds in its seed corpus.
#   scripts/fuzz.sh TARGET SECONDS     for example: scripts/fuzz.sh parse_number 600
# Targets: the folder names under fuzz/corpus/. Builds build-fuzz/ with clang 14.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:-600}
[ -d "fuzz/corpus/$target" ] || { echo "fuzz.sh: no target '$target' (see fuzz/corpus/)" >&2; exit 1; }
scripts/install-packages.sh
cmake -S . -B build-fuzz -DQUILLET_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target "${target}_fuzzer"
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
# New inputs go to a scratch folder first; merging keeps only those that add coverage.
build-fuzz/bin/"${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -print_final_stats=1 "$found" "fuzz/corpus/$target"
build-fuzz/bin/"${target}_fuzzer" -merge=1 "fuzz/corpus/$target" "$found"

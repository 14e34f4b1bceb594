#!/usr/bin/env bash
# Runs a fuzz target for a bounded number of runs on a copy of its seed corpus.
#   run_fuzzer.sh TARGET CORPUS RUNS
set -euo pipefail
target=$1 corpus=$2 runs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cp -r "$corpus"/. "$work/corpus/"
cd "$work"
"$target" -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  corpus

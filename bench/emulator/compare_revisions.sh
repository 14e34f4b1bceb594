#!/usr/bin/env bash
# The emulated PC's benchmark of two revisions side by side, measured in the same
# run: each revision's emulator_bench is built from `git archive` in a folder of
# its own (Release-like, as the plain build), then the two run in turn, ROUNDS
# times, and the median of each figure is printed for both with their ratio.
#   bench/emulator/compare_revisions.sh OLD NEW [ROUNDS] [-- BENCH OPTIONS]
# OLD and NEW are anything git names (main, HEAD, a commit); each must have
# bench/emulator.  The builds are kept in build-bench/ of the tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
[ $# -ge 2 ] || { echo "usage: compare_revisions.sh OLD NEW [ROUNDS] [-- BENCH OPTIONS]" >&2; exit 2; }
old=$1 new=$2
shift 2
rounds=5
if [ $# -gt 0 ] && [ "$1" != -- ]; then rounds=$1; shift; fi
[ "${1:-}" = -- ] && shift
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6

build_revision() {
  local commit dir
  commit=$(git rev-parse --verify "$1^{commit}")
  dir="$root/build-bench/$commit"
  if [ ! -x "$dir/build/bin/emulator_bench" ]; then
    rm -rf "$dir/source"
    mkdir -p "$dir/source"
    git archive "$commit" | tar -x -C "$dir/source"
    cmake -S "$dir/source" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUILLET_BUILD_DOSBOX_TESTS=OFF -DQUILLET_BUILD_WEB_TESTS=OFF >/dev/null
    cmake --build "$dir/build" -j "$jobs" --target emulator_bench >/dev/null
  fi
  echo "$dir/build/bin/emulator_bench"
}

old_bench=$(build_revision "$old")
new_bench=$(build_revision "$new")
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 0; round < rounds; ++round)); do
  "$old_bench" "$@" | sed 's/^/old /' >>"$results"
  "$new_bench" "$@" | sed 's/^/new /' >>"$results"
done

bench/emulator/median_table.sh "$results" "$old" "$new" "$rounds"

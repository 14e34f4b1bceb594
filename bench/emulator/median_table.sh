#!/usr/bin/env bash
# The table of compare_revisions.sh and measure_wasm.sh: from lines
# "old NAME VALUE" and "new NAME VALUE", the median of each figure for both
# sides and their ratio.   median_table.sh RESULTS OLD_NAME NEW_NAME ROUNDS
set -euo pipefail
results=$1 old=$2 new=$3 rounds=$4
echo "| Figure | $old | $new | $new / $old |"
echo "|---|---:|---:|---:|"
for figure in $(awk '{print $2}' "$results" | awk '!seen[$0]++'); do
  median() {
    awk -v side="$1" -v name="$figure" '$1 == side && $2 == name {print $3}' "$results" |
      sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
  }
  a=$(median old) b=$(median new)
  awk -v n="$figure" -v a="$a" -v b="$b" 'BEGIN {printf "| %s | %s | %s | %.2f |\n", n, a, b, (a ? b / a : 0)}'
done
echo "(medians of $rounds rounds, the two revisions in turn)"

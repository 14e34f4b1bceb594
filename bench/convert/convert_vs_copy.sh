#!/usr/bin/env bash
# Benchmark, not a test: the time quilgen takes to convert the largest text that
# fits, against cp copying the same file, both as whole processes.
#
#   bench/convert/convert_vs_copy.sh [path/to/quilgen] [runs]
#
# Prints the median wall time of each and their ratio (goal: at most 2).
set -euo pipefail

quilgen=$(realpath "${1:-build/bin/quilgen}")
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 782 lines of 80 characters and one of 75: records that fill the file to exactly
# 64,768 bytes, the largest the Viewer's segment takes.
python3 - <<'PY'
lines = [("%05d " % i + "x" * 74) for i in range(782)] + ["y" * 75]
open("LARGEST.TXT", "wb").write("\r\n".join(lines).encode() + b"\r\n")
PY

median_ns() {  # command...
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

"$quilgen" LARGEST.TXT >/dev/null 2>&1
size=$(stat -c %s LARGEST.com)
convert=$(median_ns "$quilgen" LARGEST.TXT)
copy=$(median_ns cp LARGEST.TXT COPY.TXT)

echo "input: $(stat -c %s LARGEST.TXT) bytes; generated file: $size bytes; $runs runs each"
awk -v q="$convert" -v c="$copy" 'BEGIN {
  printf "quilgen: %.2f ms   cp: %.2f ms   ratio: %.2f (goal: at most 2)\n", q / 1e6, c / 1e6, q / c
}'

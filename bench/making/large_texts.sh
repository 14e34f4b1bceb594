#!/usr/bin/env bash
# Benchmark, not a test: quillet make --split of large texts, the peak memory
# (resident set, from GNU time) and the wall and processor time of each, and
# the memory in bytes per byte of the text (goal: under 3; 60 MB in under 15 s).
#
#   bench/making/large_texts.sh [path/to/quillet] [megabytes]
#
# The texts: plain ASCII prose; prose with many characters code page 437
# replaces (curly quotes, dashes, arrows, the euro sign, accented letters);
# the same as one line; and one of 1 MB.
set -euo pipefail

quillet=$(realpath "${1:-build/bin/quillet}")
megabytes=${2:-60}
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - "$megabytes" <<'PY'
import random, sys
size = int(sys.argv[1]) << 20
words = "the quick brown fox jumps over a lazy dog on each page of the text".split()
fancy = ["\u201cquoted\u201d", "a\u2014b", "x\u2192y", "\u20ac5", "Erd\u0151s", "na\u00efve",
         "\u2018it\u2019s\u2019", "caf\u00e9", "\u2026"]
def text(kind, size, lines=True):
    random.seed(19)
    out, total = [], 0
    while total < size:
        line = " ".join(random.choice(fancy) if kind == "replaced" and random.random() < 0.3
                        else random.choice(words) for _ in range(random.randint(3, 22)))
        piece = (line + ("\n" if lines else " ")).encode()
        out.append(piece)
        total += len(piece)
    return b"".join(out)[:size]
open("ascii.txt", "wb").write(text("ascii", size))
open("replaced.txt", "wb").write(text("replaced", size))
open("one-line.txt", "wb").write(text("replaced", size, lines=False))
open("small.txt", "wb").write(text("replaced", 1 << 20))
PY

printf '%-14s %12s %10s %9s %9s %14s\n' text bytes "peak KB" "wall s" "cpu s" "bytes a byte"
for name in ascii replaced one-line small; do
  rm -rf out && mkdir out
  /usr/bin/time -f '%M %e %U %S' -o time.txt "$quillet" make "$name.txt" --split -o out/P.COM -q
  read -r peak wall user system < time.txt
  bytes=$(stat -c %s "$name.txt")
  awk -v n="$name" -v b="$bytes" -v p="$peak" -v w="$wall" -v u="$user" -v s="$system" \
    'BEGIN { printf "%-14s %12d %10d %9.2f %9.2f %14.2f\n", n, b, p, w, u + s, p * 1024 / b }'
done

#!/usr/bin/env bash
# Sets everything up and runs every test, one stage a build of CMakePresets.json:
# plain (build/, every test) and its Debian package installed and run; windows
# (build-windows/, the Windows programs under wine); sanitize (build-sanitize/,
# the C++ that runs on the host under AddressSanitizer and
# UndefinedBehaviorSanitizer: the DOSBox suites test NASM bytes that no
# sanitizer sees, and the soak runs fewer cases); fuzz (build-fuzz/, each fuzz
# target for a bounded number of runs, clang and libFuzzer).  Each stage's time
# is reported at the end.  QUILLET_JOBS sets the parallel jobs (the processors).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
jobs=${QUILLET_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The recorded 8086 cases: the whole shared suite where a copy lies beside the
# checkout (CI has one), for the cpu_suite label and the figures of
# docs/emulated-pc.md; the tree's own cases otherwise, and in the sanitize
# stage, whose test preset sets the variable empty.
if [ -d ../shared/cpu-8086/v1 ]; then
  QUILLET_8086_TESTS=$(cd ../shared/cpu-8086/v1 && pwd)
  export QUILLET_8086_TESTS
fi

times=()
stage() {
  local name=$1 started=$SECONDS
  shift
  echo "test: $name"
  "$@"
  times+=("$(printf '%-18s %4d s' "$name" $((SECONDS - started)))")
}
preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

stage plain preset plain
# The Debian package from that build, installed, run and removed again.
stage package scripts/check-package.sh build
stage windows preset windows
stage sanitize preset sanitize
stage fuzz preset fuzz

echo "test: every stage passed"
printf '  %s\n' "${times[@]}"

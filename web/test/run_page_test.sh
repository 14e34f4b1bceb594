#!/usr/bin/env bash
# Builds the web page and tests it in headless Chromium against the native
# programs:  run_page_test.sh --quillet PATH --pcsim PATH [--screenshots DIR] [--out DIR]
# The page goes to DIR/dist/ (build-web/ of the source tree without --out);
# puppeteer-core, pinned by package-lock.json beside this script, is installed
# into DIR/web-test/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
shots=""
measure=""
out="$root/build-web"
while [ $# -gt 0 ]; do
  case "$1" in
    --quillet) export QUILLET="$(realpath "$2")"; shift 2 ;;
    --pcsim) export PCSIM="$(realpath "$2")"; shift 2 ;;
    --screenshots) shots="$(realpath -m "$2")"; shift 2 ;;
    --measure) measure=yes; shift ;;
    --out) out="$(realpath -m "$2")"; shift 2 ;;
    *) echo "run_page_test: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$measure" ] || : "${QUILLET:?--quillet is needed}" "${PCSIM:?--pcsim is needed}"

"$root/scripts/build-web.sh" --skip-install --out "$out"

modules="$out/web-test"
if [ ! -d "$modules/node_modules/puppeteer-core" ] || ! cmp -s "$here/package-lock.json" "$modules/package-lock.json"; then
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi

export QUILLET_WEB_DIST="$out/dist"
export QUILLET_SAMPLE="$root/examples/sample.txt"
export QUILLET_WEB_MODULES="$modules/node_modules"
export QUILLET_WEB_SHOTS="${shots:-$(mktemp -d)}"
[ -z "$measure" ] || exec node "$here/measure_page.mjs"
exec node --test --test-concurrency=2 --test-reporter=spec "$here/page_test.mjs" "$here/page_access_test.mjs" "$here/page_options_test.mjs" "$here/page_big_test.mjs" "$here/page_extended_test.mjs" "$here/page_code_page_test.mjs"

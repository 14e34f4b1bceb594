#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, installs it with apt
# as a user would, runs the installed programs and reads the manual, and removes
# the package again. Changes the system, so it needs root (or sudo without a
# password); it refuses to touch a quillet package that was installed before.
#   scripts/check-package.sh [BUILD_FOLDER]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

fail() {
  echo "check-package: $*" >&2
  exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    echo "check-package: skipped: installing a package needs root or sudo without a password"
    exit 0
  fi
fi

installed() {
  dpkg-query -W -f='${Status}' quillet 2>/dev/null | grep -q "install ok installed"
}
if installed; then
  fail "a quillet package is installed already; it is left as it is"
fi

cmake --build "$build" --target package
build=$(cd "$build" && pwd)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in $build/CPackConfig.cmake"
debs=("$build"/quillet_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "cmake --build $build --target package made no quillet_${version}_*.deb"

# apt reads a local package as its own unprivileged user: give it a folder it may
# enter, whatever the mode of the checkout.
work=$(mktemp -d)
cleanup() {
  if installed; then "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 remove -y -q --purge quillet >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
install -m 644 "${debs[0]}" "$work/"
deb="$work/$(basename "${debs[0]}")"

echo "check-package: installing $(basename "$deb")"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "$deb"

echo "check-package: the installed files"
for file in /usr/bin/quilgen /usr/bin/quillet /usr/bin/pcsim \
  /usr/share/quillet/QUILGEN.COM /usr/share/quillet/HUES.DOC /usr/share/quillet/sample.txt \
  /usr/share/man/man1/quilgen.1.gz /usr/share/man/man1/quillet.1.gz \
  /usr/share/man/man1/pcsim.1.gz /usr/share/doc/quillet/README.md \
  /usr/share/doc/quillet/copyright; do
  dpkg -L quillet | grep -qx "$file" || fail "$file is not in the package"
  [ -e "$file" ] || fail "$file is not on the system"
done

echo "check-package: what the installed documents link"
for page in /usr/share/doc/quillet/README.md /usr/share/doc/quillet/ARCHITECTURE.md; do
  folder=$(dirname "$page")
  # Every relative link target, without its #anchor.
  for target in $(grep -o '](\([^)#]*\)[)#]' "$page" | sed 's/^](//; s/[)#]$//' | grep -v '://' | sort -u); do
    [ -e "$folder/$target" ] || fail "$page links $target, which the package does not ship"
  done
done

echo "check-package: the installed quilgen on the sample"
mkdir "$work/installed" "$work/built"
(cd "$work/installed" && quilgen /usr/share/quillet/sample.txt) 2>"$work/installed.err" ||
  fail "quilgen /usr/share/quillet/sample.txt failed: $(cat "$work/installed.err")"
(cd "$work/built" && "$build/bin/quilgen" /usr/share/quillet/sample.txt) 2>/dev/null
cmp "$work/installed/SAMPLE.com" "$work/built/SAMPLE.com" ||
  fail "the installed quilgen wrote other bytes than the built one"

echo "check-package: the installed quillet and pcsim"
for program in quillet pcsim; do
  [ "$("$program" --version)" = "$program $version" ] || fail "$program --version is not $version"
done
(cd "$work/installed" && quillet make /usr/share/quillet/sample.txt -o MADE.COM) 2>"$work/made.err" ||
  fail "quillet make /usr/share/quillet/sample.txt failed: $(cat "$work/made.err")"
(cd "$work/built" && "$build/bin/quillet" make /usr/share/quillet/sample.txt -o MADE.COM) 2>/dev/null
cmp "$work/installed/MADE.COM" "$work/built/MADE.COM" ||
  fail "the installed quillet make wrote other bytes than the built one"

echo "check-package: the manual"
page=$(man -w quilgen) || fail "man -w quilgen found no page"
[ "$page" = /usr/share/man/man1/quilgen.1.gz ] || fail "man -w quilgen gave $page"
man -w quillet pcsim >/dev/null || fail "man -w found no page for quillet or pcsim"

"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 remove -y -q --purge quillet >/dev/null
! installed || fail "quillet is still installed after apt-get remove"
[ ! -e /usr/bin/quilgen ] || fail "/usr/bin/quilgen is left after apt-get remove"
echo "check-package: $(basename "$deb") installs, runs and removes cleanly"

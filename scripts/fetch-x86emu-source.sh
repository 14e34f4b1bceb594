#!/usr/bin/env bash
# Fetches libx86emu's source from Debian's source package into DIR and checks
# it: fetch-x86emu-source.sh DIR.  The web page builds the library from it for
# WebAssembly.  apt runs with a state of its own under DIR (its own sources
# list with the deb-src entry, lists and cache), so the system's apt setup is
# neither needed nor touched.  The upstream tarball is checked against the
# SHA-256 sum that the package's .dsc gives for it; apt has checked the .dsc
# against the signed index.  Prints the unpacked folder.
set -euo pipefail
dir=$(realpath -m "$1")
state="$dir/apt"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$dir/download"
touch "$state/status"
cat > "$state/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
apt_private=(-o "Dir::Etc::SourceList=$state/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
             -o "Dir::State::Status=$state/status" -o Debug::NoLocking=1
             -o APT::Sandbox::User=root)

cd "$dir/download"
if ! ls libx86emu_*.dsc >/dev/null 2>&1; then
  apt-get "${apt_private[@]}" -q update >&2
  # Only the .dsc and the upstream tarball are used; the Debian packaging
  # tarball may be missing from a mirror, which is not an error here.
  apt-get "${apt_private[@]}" -q source --download-only libx86emu >&2 || true
fi
dsc=$(ls libx86emu_*.dsc | head -n 1)
tarball=$(ls libx86emu_*.orig.tar.* | head -n 1)
[ -f "$dsc" ] && [ -f "$tarball" ] || { echo "fetch-x86emu-source: no source package arrived" >&2; exit 1; }

expected=$(awk -v name="$tarball" '/^Checksums-Sha256:/ {inside = 1; next}
  /^[^ ]/ {inside = 0} inside && $3 == name {print $1}' "$dsc")
actual=$(sha256sum "$tarball" | cut -d ' ' -f 1)
if [ -z "$expected" ] || [ "$expected" != "$actual" ]; then
  echo "fetch-x86emu-source: $tarball does not match the SHA-256 sum in $dsc" >&2
  exit 1
fi

source_dir="$dir/$(tar tf "$tarball" | sed -n 1p | cut -d / -f 1)"
if [ ! -f "$source_dir/include/x86emu.h" ]; then
  tar xf "$tarball" -C "$dir"
fi
echo "$source_dir"

#!/usr/bin/env bash
# Fetches a library's source from Debian's source package into DIR and checks
# it: fetch-debian-source.sh PACKAGE DIR.  The web page builds liblz4 from its
# source for WebAssembly (and revisions before its own 8086 interpreter
# libx86emu), the Windows build utf8proc.  apt runs with a state of its own under DIR (its own sources
# list with the deb-src entry, lists and cache), so the system's apt setup is
# neither needed nor touched.  The upstream tarball is checked against the
# SHA-256 sum that the package's .dsc gives for it; apt has checked the .dsc
# against the signed index.  Prints the unpacked folder.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: fetch-debian-source.sh PACKAGE DIR" >&2; exit 2; }
package=$1
dir=$(realpath -m "$2")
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
if ! ls "${package}"_*.dsc >/dev/null 2>&1; then
  apt-get "${apt_private[@]}" -q update >&2
  # Only the .dsc and the upstream tarball are used; the Debian packaging
  # tarball may be missing from a mirror, which is not an error here.
  apt-get "${apt_private[@]}" -q source --download-only "$package" >&2 || true
fi
dsc=$(ls "${package}"_*.dsc 2>/dev/null | sed -n 1p)
tarball=$(ls "${package}"_*.orig.tar.* 2>/dev/null | sed -n 1p)
[ -f "$dsc" ] && [ -f "$tarball" ] || { echo "fetch-debian-source: no source package of $package arrived" >&2; exit 1; }

expected=$(awk -v name="$tarball" '/^Checksums-Sha256:/ {inside = 1; next}
  /^[^ ]/ {inside = 0} inside && $3 == name {print $1}' "$dsc")
actual=$(sha256sum "$tarball" | cut -d ' ' -f 1)
if [ -z "$expected" ] || [ "$expected" != "$actual" ]; then
  echo "fetch-debian-source: $tarball does not match the SHA-256 sum in $dsc" >&2
  exit 1
fi

source_dir="$dir/$(tar tf "$tarball" | sed -n 1p | cut -d / -f 1)"
[ -d "$source_dir" ] || tar xf "$tarball" -C "$dir"
echo "$source_dir"

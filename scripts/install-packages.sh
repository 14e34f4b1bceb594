#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quillet need.
# Safe to run again: with every package already there it installs nothing and
# needs no root.
set -euo pipefail

packages=(
  build-essential   # g++ 12 and make
  cmake
  ninja-build       # the release preset's build tool
  googletest libgtest-dev
  nasm              # assembles the Viewer
  libx86emu-dev     # the emulated PC's reference processor in its tests
  dosbox            # the end-to-end suite on a real DOS
  xvfb xdotool      # DOSBox in a window of its own, its screen photographed by its own key
  clang-format
  clang-14 libclang-rt-14-dev  # the fuzz targets (libFuzzer), the wasm32 compile of the core
  libcli11-dev      # quillet's command line
  liblz4-dev        # quillet make --viewer extended: the text packed with LZ4
  emscripten        # the web page's WebAssembly (scripts/build-web.sh)
  nodejs            # the web page's build tools; puppeteer-core for its test and DOSBox-X
  chromium          # headless: the web page's test and DOSBox-X as WebAssembly (dosbox_x)
  console-data      # default8x16.psf.gz, the screen's glyphs of the web page
  console-setup-linux  # the VGA fonts (*-VGA16, *-VGA14) of the code pages' glyphs
  locales           # glibc's locale sources (/usr/share/i18n/locales): the transliterations
  libutf8proc-dev   # quillet: UTF-8 decoding and normalisation
  pkg-config libncurses-dev  # quillet view: the terminal player (ncursesw)
  libpng-dev zlib1g-dev      # quillet shot: PNG pictures, the gzip-packed console font
  nlohmann-json3-dev         # cpu_suite: the recorded 8086 cases (with zlib for their .gz)
  tmux              # quillet view's test, in a pane of a known size
  dpkg-dev          # dpkg-shlibdeps: the Debian package's dependencies
  groff-base        # the manual pages' check
  man-db            # man -w on the installed package
  mingw-w64 g++-mingw-w64-x86-64-posix  # quilgen.exe and quillet.exe
  wine64 wine       # their tests under wine
)
# npm comes inside some builds of nodejs; Debian's own nodejs has it apart.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-packages: every package is installed."
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    exec sudo -n "$0" "$@"
  fi
  echo "install-packages: needs root to install: ${missing[*]}" >&2
  echo "install-packages: run it as root, for example: sudo $0" >&2
  exit 1
fi

echo "install-packages: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another package manager (an unattended upgrade, a second install) may hold
# dpkg's lock: wait for it up to ten minutes instead of failing at once.
lock_wait=(-o DPkg::Lock::Timeout=600)
apt-get "${lock_wait[@]}" update -q
apt-get "${lock_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"

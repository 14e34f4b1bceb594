#!/usr/bin/env bash
# Photographs the generated file of examples/sample.txt running in a real
# DOSBox window, for the README: quilgen writes SAMPLE.com with tabs expanded,
# DOSBox starts it on a virtual X display (Xvfb), and ImageMagick takes the
# window's picture once the first page is up.  The window is ended with
# DOSBox, unread; nothing here is a test.
#
#   scripts/sample_in_dosbox.sh [QUILGEN] [PNG]
#
# QUILGEN defaults to build/bin/quilgen, PNG to docs/images/sample-in-dosbox.png.
# Installs xvfb, xdotool and imagemagick when they are missing (as root, or
# through sudo); the tests do not need them.
set -euo pipefail
cd "$(dirname "$0")/.."

quilgen=$(realpath "${1:-build/bin/quilgen}")
png=$(realpath -m "${2:-docs/images/sample-in-dosbox.png}")
display_number=${SCREENSHOT_DISPLAY:-97}

packages=(xvfb xdotool imagemagick)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo -n)
  echo "sample_in_dosbox: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/c" "$work/home"
(cd "$work" && "$quilgen" "$OLDPWD/examples/sample.txt" /e >/dev/null 2>&1)
mv "$work/SAMPLE.com" "$work/c/SAMPLE.COM"

# A window of the text mode's own size, 720 x 400, no sound, no user settings.
cat >"$work/dosbox.conf" <<EOF
[sdl]
fullscreen=false
output=surface
usescancodes=false
[dosbox]
machine=svga_s3
captures=$work/captures
[render]
aspect=false
scaler=none
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
keyboardlayout=none
[autoexec]
mount c "$work/c"
c:
cls
SAMPLE.COM
exit
EOF

Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display_number"
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

HOME="$work/home" SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "DOSBox" | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The first page is drawn at once; give DOSBox a few frames to show it.
sleep 2

mkdir -p "$(dirname "$png")"
import -window "$window" "$png"
echo "sample_in_dosbox: wrote $png"

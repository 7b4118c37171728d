#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run its programs, and any
# further packages named as arguments (the data makers pass theirs).
# Idempotent: prints nothing when everything is already there.
set -euo pipefail

packages=(
  # build
  g++ cmake make pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libglew-dev libglu1-mesa-dev libgl-dev
  libopenexr-dev libpng-dev
  # Dear ImGui and its OpenGL 2 back end, for the settings panel
  libimgui-dev
  # the SDL 1.2 interface over SDL 2, which current distributions ship in place of the classic
  # library; in a folder of its own (sdl12-compat/), so it replaces nothing
  libsdl1.2-compat
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # a display and OpenGL without a GPU: Xvfb with Mesa's llvmpipe
  xvfb xauth libgl1-mesa-dri
  # screenshots and window control for the run command
  x11-apps imagemagick xdotool
  # the desktop tests: a window manager, and real input through the X server
  openbox libxtst-dev
  # the memory check and the motion clips
  valgrind ffmpeg
  # the frame study: tracing and replaying, and the contact sheet's font
  apitrace fonts-dejavu-core
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
echo "Installing: ${missing[*]}"
log=$(mktemp)
if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"

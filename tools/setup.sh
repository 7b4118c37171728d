#!/usr/bin/env bash
# Installs the Debian packages the project needs, and any further packages named as arguments
# (the data makers pass theirs), on Debian 12 and 13 alike: no name here is tied to one
# release's version of a package. Two weights:
#   tools/setup.sh --run [PACKAGE...]   what building and running a program needs (tools/run.sh)
#   tools/setup.sh [PACKAGE...]         that and the rest: tests, sanitizers, desktops, the
#                                       study, clips and packaging (tools/test.sh)
# Idempotent: prints nothing when everything is already there; otherwise, on standard error,
# what it installs and how far it has got (tools/progress.sh). Without root or sudo it says in
# one line what is missing and the apt command a root user runs, and fails.
set -euo pipefail

run_packages=(
  # build
  g++ cmake make pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libglew-dev libglu1-mesa-dev libgl-dev
  libopenexr-dev
  # PNG files for the tools the build makes beside the programs (tools/common)
  libpng-dev
  # Dear ImGui and its OpenGL 2 back end, for the settings panel
  libimgui-dev
  # the SDL 1.2 interface over SDL 2, which current distributions ship in place of the classic
  # library: on Debian 12 in a folder of its own (sdl12-compat/), so it replaces nothing; on
  # Debian 13 libsdl1.2debian is that layer, and this an empty package left for upgrades
  libsdl1.2-compat
  # a display and OpenGL without a GPU: Xvfb with Mesa's llvmpipe
  xvfb xauth libgl1-mesa-dri
  # screenshots and window control for the run command
  x11-apps imagemagick xdotool
)
test_packages=(
  # tests and benchmarks; the sanitizers' runtime that goes with the release's clang
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  # a hung program's thread stacks in the test log (eu-stack); the report of a run, from
  # CTest's XML (tools/test_report.py)
  elfutils python3
  # the reference tests on other OpenGL implementations: zink draws through Vulkan's lavapipe
  mesa-vulkan-drivers
  # desktops for the window tests: a small window manager, real input through XTest, and a
  # Wayland compositor with a headless back end
  openbox libxtst-dev weston
  # the memory check and the motion clips
  valgrind ffmpeg
  # the frame study: tracing and replaying, and the contact sheet's font
  apitrace fonts-dejavu-core
  # the installed tree and the Debian package: menu entries' check, package build and checks
  # (fresh roots, with their /proc mounted)
  desktop-file-utils dpkg-dev fakeroot lintian mmdebstrap mount
)
packages=("${run_packages[@]}")
if [ "${1:-}" = --run ]; then
  shift
else
  packages+=("${test_packages[@]}")
fi
packages+=("$@")
# Installed where the release has them: the SDL 2 interface over SDL 3 (Debian 13 on), in a
# folder of its own (sdl2-compat/) beside the real SDL 2.
where_available=(libsdl2-compat)

installed() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null | grep -qx installed; }
# grep reads all of apt-cache's output: stopping at the match (-q) could end apt-cache by
# SIGPIPE, which pipefail counts as a failure.
available() { apt-cache policy "$1" 2>/dev/null | grep '^  Candidate: [^(]' >/dev/null; }

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
for package in "${where_available[@]}"; do
  installed "$package" || ! available "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "set-up: ${#missing[@]} Debian package$([ ${#missing[@]} = 1 ] || echo s) missing, and neither root nor sudo here to install them; as root, run: apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=sudo
fi
source "$(dirname "$0")/progress.sh"
# How far apt has got: packages unpacked and set up, of all it installs (dependencies too).
apt_status() {
  local total
  total=$(grep -o -m 1 '[0-9]* newly installed' "$1" | cut -d' ' -f1) || true
  if [ -n "$total" ]; then
    echo "unpacked $(grep -c '^Unpacking ' "$1"), set up $(grep -c '^Setting up ' "$1") of $total"
  else
    progress_last_line "$1"
  fi
}
install() {
  $sudo apt-get update -qq
  # Known only once the package lists are there, on a machine that had none yet.
  for package in "${where_available[@]}"; do
    if ! installed "$package" && available "$package" && [[ " ${missing[*]} " != *" $package "* ]]; then
      missing+=("$package")
    fi
  done
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
# One name after another, wrapped to the terminal's width.
{ echo "Installing:"; printf '%s\n' "${missing[@]}"; } | paste -sd ' ' | fold -s -w "${COLUMNS:-100}" |
  sed '2,$s/^/  /' >&2
log=$(mktemp --tmpdir setup.XXXXXX.log)
label="set-up: installing ${#missing[@]} package$([ ${#missing[@]} = 1 ] || echo s)"
progress_run --status apt_status "$label" "$log" install
rm -f "$log"

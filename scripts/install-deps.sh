#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Skarrow needs.
# Does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libirrlicht-dev
  libopenal-dev libopenal1
  libvorbis-dev libogg-dev
  libfreetype-dev fonts-dejavu-core
  libjpeg-dev libpng-dev zlib1g-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xdotool imagemagick x11-utils libx11-dev libxrandr-dev openbox
  libgl1-mesa-dri libglx-mesa0 mesa-utils libgl-dev
  sox valgrind clang libclang-rt-14-dev strace
  time
  dpkg-dev file lintian desktop-file-utils appstream
  gettext
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Quick and silent when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  clang libclang-rt-14-dev
  juce-modules-source
  libgtest-dev libgmock-dev googletest
  libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev libasound2-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libgl-dev libgtk-3-dev libwebkit2gtk-4.0-dev
  libxtst-dev
  libpng-dev libjpeg-dev
  xvfb xauth
  fonts-open-sans fonts-manrope fonts-inter fonts-dejavu-core fonts-comic-neue xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine.
# Skips apt entirely when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libavformat-dev libavcodec-dev libavfilter-dev libavutil-dev libswscale-dev libswresample-dev
  ffmpeg
  libx11-dev libxext-dev libfreetype-dev libfontconfig-dev libpng-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth xdg-utils
  libxrandr-dev libxtst-dev libdbus-1-dev
  openbox xclip x11-xkb-utils xkb-data x11-xserver-utils dbus-daemon dbus-session-bus-common x11-utils
  vcdimager dvdauthor
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine.
# Skips apt entirely when everything is already there.
set -euo pipefail

# Each line says who needs it; README.md lists the same groups.
packages=(
  build-essential cmake pkg-config git                        # building
  libgtest-dev libgmock-dev googletest libbenchmark-dev       # tests and benchmarks
  libavformat-dev libavcodec-dev libavfilter-dev libavutil-dev libswscale-dev libswresample-dev
  ffmpeg                                                      # test clips, ffprobe
  libx11-dev libxext-dev libfreetype-dev libfontconfig-dev libpng-dev
  fonts-dejavu-core fonts-liberation fonts-droid-fallback     # text; the last one has CJK glyphs
  xvfb xauth xdg-utils                                        # X11 tests, opening help and links
  libxrandr-dev libxtst-dev libdbus-1-dev                     # monitors, synthetic X input, notifications
  openbox xclip x11-xkb-utils xkb-data x11-xserver-utils      # desktop tests: window manager, clipboard, layouts, monitors
  dbus-daemon dbus-session-bus-common x11-utils               # desktop tests: a session bus; xprop and xwininfo
  vcdimager dvdauthor                                         # checks of VCD, SVCD and DVD output
  desktop-file-utils appstream                                # validating the installed desktop files
  mount util-linux                                            # read-only program folders in start tests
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

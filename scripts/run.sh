#!/usr/bin/env bash
# Installs what is needed, builds, and starts the converter.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ "${LUMO_DISPLAY:-}" != "headless" ]; then
  echo "Lumo Video Converter is a desktop program and needs an X display, but DISPLAY is not set."
  echo "Start it from a desktop session, or try it under a virtual display:"
  echo "  Xvfb :5 & DISPLAY=:5 build/bin/lumo-converter"
  exit 2
fi
# Started from its own folder; the program finds its files beside its real
# executable however it is started.
cd build/bin
exec ./lumo-converter "$@"

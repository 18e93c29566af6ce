#!/usr/bin/env bash
# Installs what is needed, builds, and starts the converter.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/bin/lumo-converter ]; then
  exec build/bin/lumo-converter
fi
echo "The converter's window is not built yet; starting what exists: the encoder's help."
exec build/bin/lumoenc --help

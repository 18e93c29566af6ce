#!/bin/sh
# Writes the golden text snapshots anew from the current rendering.
# Usage: tests/gdi/rebaseline.sh [build directory]; look at the PNG files
# under tests/gdi/golden before committing them.
set -e
build=${1:-build}
LUMO_REBASELINE=1 "$build/tests/gdi_text_test" --gtest_filter='GdiSnapshots.*'
LUMO_REBASELINE=1 "$build/tests/gdi_style_test" --gtest_filter='GdiSnapshots.*'

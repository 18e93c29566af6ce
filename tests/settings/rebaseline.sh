#!/bin/sh
# Writes the dialog's golden snapshot anew from the current rendering.
# Usage: tests/settings/rebaseline.sh [build directory]; look at the PNG
# files under tests/settings/golden before committing them.
set -e
build=${1:-build}
LUMO_REBASELINE=1 "$build/tests/settings_tests" --gtest_filter='*Snapshot*'

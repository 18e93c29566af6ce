#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The benchmarks are built (not run) so that they keep compiling with the code.
cmake --build build --target benchmarks -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600

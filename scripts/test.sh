#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: unit tests, then the engine tests
# (which start their own Xvfb and openbox, or a headless sway for the Wayland group, and loopback
# servers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/check-format.sh
cmake --preset default -DKELTO_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j2 --timeout 300

#!/usr/bin/env bash
# Builds Kelto desktop and makes its Debian package in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default -DKELTO_BUILD_TESTS=OFF >/dev/null
cmake --build build --target package -j"$(nproc)"

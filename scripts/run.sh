#!/usr/bin/env bash
# Builds Kelto desktop and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default -DKELTO_BUILD_TESTS=OFF >/dev/null
cmake --build build --target kelto_desktop -j"$(nproc)"
exec build/src/kelto_desktop

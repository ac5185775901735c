#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (the tree's
# .clang-format); prints the places. `clang-format -i <file>` fixes a file.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.hpp' '*.h' '*.cc' | xargs -0 clang-format --dry-run --Werror

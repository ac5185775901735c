#!/usr/bin/env bash
# Builds the Debian package twice from the committed sources, in two fresh build folders with
# the compiler cache off, and compares the packages byte for byte; on a difference it shows the
# members that differ. Slow: two full builds.
# Usage: packaging/check_reproducible.sh [scratch folder]
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=${1:-$(mktemp -d -t kelto-reproducible-XXXXXX)}
mkdir -p "$scratch/src"
git archive HEAD | tar -x -C "$scratch/src"
# The exported tree has no history to date the release from.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export CCACHE_DISABLE=1
for side in a b; do
    cmake -S "$scratch/src" -B "$scratch/$side" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKELTO_BUILD_TESTS=OFF >/dev/null
    cmake --build "$scratch/$side" --target package -j2 >/dev/null
done
debs=("$scratch"/a/package/*.deb)
name=$(basename "${debs[0]}")
if cmp -s "$scratch/a/package/$name" "$scratch/b/package/$name"; then
    echo "identical: $name sha256 $(sha256sum <"$scratch/a/package/$name" | cut -d' ' -f1)"
    exit 0
fi
echo "differ: $name"
for side in a b; do
    dpkg-deb --raw-extract "$scratch/$side/package/$name" "$scratch/$side/unpacked"
done
diff -r "$scratch/a/unpacked" "$scratch/b/unpacked" || true
exit 1

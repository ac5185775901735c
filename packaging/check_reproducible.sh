#!/usr/bin/env bash
# Builds the Debian package twice from the committed sources, each time in the same fresh build
# folder with the compiler cache off, and compares the packages byte for byte; on a difference it
# shows the members that differ. Slow: two full builds.
# The same folder both times, because the linker's build ID is a hash over the debug information,
# which names the build folder: two folders give two build IDs (20 bytes) and nothing else.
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
    rm -rf "$scratch/build"
    cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKELTO_BUILD_TESTS=OFF >/dev/null
    cmake --build "$scratch/build" --target package -j2 >/dev/null
    mkdir -p "$scratch/$side"
    mv "$scratch"/build/package/*.deb "$scratch/$side/"
done
debs=("$scratch"/a/*.deb)
name=$(basename "${debs[0]}")
if cmp -s "$scratch/a/$name" "$scratch/b/$name"; then
    echo "identical: $name sha256 $(sha256sum <"$scratch/a/$name" | cut -d' ' -f1)"
    exit 0
fi
echo "differ: $name"
for side in a b; do
    dpkg-deb --raw-extract "$scratch/$side/$name" "$scratch/$side/unpacked"
done
diff -r "$scratch/a/unpacked" "$scratch/b/unpacked" || true
exit 1

#!/usr/bin/env bash
# Runs clang-tidy 16 with the tree's .clang-tidy over host/, runtime/ and platform/ (their headers
# included) and fails on any finding. Arguments narrow the run to paths under the tree
# (`scripts/run-clang-tidy.sh host/bridge runtime/semver.cpp`). A full run takes minutes on two
# cores, which is why scripts/test.sh does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh --tidy
if [[ ! -f build/compile_commands.json ]]; then
    cmake --preset default >/dev/null
fi
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
# Clang 16 knows C++23 as c++2b, and takes GCC 12's standard library only when told the concepts
# level those headers test for.
sed 's/-std=c++23/-std=c++2b -U__cpp_concepts -D__cpp_concepts=202002L/g' \
    build/compile_commands.json >"$db/compile_commands.json"
if [[ $# -gt 0 ]]; then
    filter="^$root/($(printf '%s|' "${@%/}" | sed 's/|$//'))"
else
    filter="^$root/(host|runtime|platform)/"
fi
status=0
nice run-clang-tidy-16 -quiet -j "${TIDY_JOBS:-2}" -p "$db" -config-file=.clang-tidy "$filter" \
    >"$db/tidy.log" 2>&1 || status=$?
# Keep the findings; drop the per-file command lines and clang-tidy's counts of silenced warnings.
grep -v -E '^(clang-tidy-16 |Running clang-tidy|[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed |Use -header-filter|$)' \
    "$db/tidy.log" || true
if [[ $status -ne 0 ]] || grep -q -E '(warning|error): ' "$db/tidy.log"; then
    echo "run-clang-tidy.sh: findings above" >&2
    exit 1
fi
echo "run-clang-tidy.sh: no findings"

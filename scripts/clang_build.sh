#!/usr/bin/env bash
# Builds the whole tree (programs, tests, benchmarks) with Clang, warnings
# taken as errors, in a folder of its own, and runs the tests there when
# asked. The tree is kept building without warnings with both compilers.
#
#   bash scripts/clang_build.sh [BUILD_DIR] [--test]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-clang test=0
for a in "$@"; do
  case $a in
    --test) test=1 ;;
    *) dir=$a ;;
  esac
done
command -v clang++ >/dev/null || { echo "clang_build: clang++ not found (Debian: apt-get install clang)"; exit 2; }
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSTEAM_WERROR=ON >/dev/null
cmake --build "$dir" -j2
[ "$test" = 1 ] && ctest --test-dir "$dir" --output-on-failure -j2
echo "clang build: no warnings"

#!/usr/bin/env bash
# Short fuzzing of every loader (a few seconds per target), where clang with
# libFuzzer is at hand; skipped with a note otherwise. Builds the fuzz targets
# in their own folder and runs each from the shipped samples; any crash,
# sanitizer report or failed property fails the script, and the input that
# caused it is kept in FUZZ_DIR/crashes/. With FUZZ_REQUIRED=1 (as in CI) a
# missing clang or libFuzzer fails the script instead. The targets are built
# with warnings taken as errors.
#
#   bash scripts/fuzz_smoke.sh [SECONDS_PER_TARGET] [FUZZ_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
dir=${2:-build-fuzz}
cxx=${CLANGXX:-clang++}

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz smoke skipped: $cxx not found (Debian: apt-get install clang)"
  [ "${FUZZ_REQUIRED:-0}" = 1 ] && exit 1
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz smoke skipped: $cxx has no libFuzzer (Debian: apt-get install clang libclang-rt-dev)"
  [ "${FUZZ_REQUIRED:-0}" = 1 ] && exit 1
  exit 0
fi

targets=(kestrow_records prenmoor_records engine_text valve_file steam numfmt)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" -DFUZZING=ON -DSTEAM_WERROR=ON \
  -DSTEAM_BUILD_GUI=OFF -DSTEAM_BUILD_TESTS=OFF -DSTEAM_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j2 --target "${targets[@]/#/fuzz_}"

mkdir -p "$dir/crashes"
failed=()
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzz_$t, $seconds s"
  if ! "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$t-" "$corpus" "$dir/fuzz/seeds/$t" 2>"$dir/fuzz_$t.log"; then
    failed+=("$t")
    tail -n 30 "$dir/fuzz_$t.log"
  else
    grep -E '^stat::number_of_executed_units|^Done' "$dir/fuzz_$t.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz smoke FAILED: ${failed[*]} (inputs in $dir/crashes/)"
  exit 1
fi
echo "fuzz smoke passed: ${targets[*]}"

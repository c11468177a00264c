#!/usr/bin/env bash
# The sanitizers, each in a build folder of its own.
#
#   bash scripts/sanitize.sh [BUILD_DIR]          (default build-sanitize)
#     AddressSanitizer and UndefinedBehaviorSanitizer: builds the programs
#     and tests and runs the whole test suite; any report fails the test that
#     made it, and so this script.
#
#   bash scripts/sanitize.sh thread [BUILD_DIR]   (default build-tsan)
#     ThreadSanitizer on the code that runs on several threads: builds only
#     the map, study and design tests and the headless programs (no
#     windows), runs the tests, a performance map and a design on two
#     threads. Any report fails the script. scripts/tsan.supp says what is
#     suppressed and why: TBB's own code only.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

if [ "${1:-}" = thread ]; then
  dir=${2:-build-tsan}
  flags="-fsanitize=thread -fno-omit-frame-pointer -g"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEAM_BUILD_GUI=OFF -DSTEAM_BUILD_BENCH=OFF \
    "${launcher[@]}" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
  cmake --build "$dir" -j2 --target prenmoor_study_tests kestrow_study_tests kestrow_design_tests prenmoor kestrow
  export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=1 exitcode=66 second_deadlock_stack=1"
  "$dir/tests/prenmoor_study/prenmoor_study_tests"
  "$dir/tests/kestrow_study/kestrow_study_tests"
  "$dir/tests/kestrow_design/kestrow_design_tests"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cp samples/wal_data.dat samples/eng_cyl.dat samples/BINPSTM.BIN "$scratch/"
  "$dir/prenmoor/prenmoor" --map --engine "Pacific 20x28" --gear "Pacific 20x28" --cutoffs 20:50:10 \
    --speeds 20:80:20 --cover 150 --threads 2 --dir "$scratch" >/dev/null
  "$dir/kestrow/kestrow" --design --engine "Pacific 20x28" --threads 2 --dir "$scratch" >/dev/null
  echo "ThreadSanitizer: the map, study and design tests, a 2-thread map and design, no report"
  exit 0
fi

dir=${1:-build-sanitize}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTEAM_BUILD_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
cmake --build "$dir" -j2

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir "$dir" --output-on-failure -j2
echo "sanitizers: the whole test suite passed"

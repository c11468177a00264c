#!/usr/bin/env bash
# Kill test of the engine store's safe file replacement: a driver saves an
# engine through the store again and again and is killed at a random moment,
# TRIALS times; after each kill the record file must be the whole file of the
# last save or of the one under way, and once the store is opened again no
# other file may be left in the folder (but the store's lock file, which stays
# by design). A kill between naming the new file and renaming it (rare) leaves
# it behind until then; --named takes the way of file systems without unnamed
# files, where any kill during a save does.
#
#   bash scripts/killtest.sh [BUILD_DIR] [TRIALS] [--named]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
trials=${2:-300}
way=${3:-}

cmake --build "$build" --target killtest_driver >/dev/null
driver=$(realpath "$build/tests/platform/killtest/killtest_driver")
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
mkdir "$top/data"
cp samples/wal_data.dat "$top/data/base.dat"
cd "$top/data"
"$driver" init 2>/dev/null

last=0 old=0 new=0 broken=0 left=0 trials_left=0 saves=0
for ((i = 1; i <= trials; i++)); do
  "$driver" save $way >"$top/out" 2>"$top/err" &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 120)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  printed=$(tail -n 1 "$top/out")
  if [ -n "$printed" ]; then
    saves=$((saves + $(wc -l <"$top/out")))
    last=$printed
  fi
  read -r verdict found others < <("$driver" check "$last")
  case $verdict in
    old) old=$((old + 1)) ;;
    new) new=$((new + 1)) ;;
    *) broken=$((broken + 1)); echo "trial $i: record file broken (last complete save $last, found $found)" ;;
  esac
  if [ "$others" -gt 0 ]; then
    left=$((left + others)); trials_left=$((trials_left + 1))
  fi
  [ "$found" -ge 0 ] && last=$found
done
"$driver" open 2>/dev/null || true
read -r _ _ remaining < <("$driver" check "$last")

echo "kill test${way:+ ($way)}: $trials trials, $saves saves completed"
echo "  record file whole old: $old, whole new: $new, broken: $broken"
echo "  files left over after a kill: $left (in $trials_left trials); after the store was opened again: $remaining"
[ "$broken" -eq 0 ] && [ "$remaining" -eq 0 ]

#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as .clang-format says;
# lists the files that are not (clang-format -i FILE lays one out).
#
#   bash scripts/format_check.sh
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format check skipped: clang-format not found (Debian: apt-get install clang-format)"; exit 0; }
bad=()
while IFS= read -r f; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not laid out as .clang-format says: %s\n' "${bad[@]}"
  exit 1
fi
echo "format check: every source follows .clang-format"

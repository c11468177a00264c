#!/usr/bin/env bash
# Compares two folders of window shots made by the layout tests with
# STEAM_LAYOUT_SHOTS: every shot must be in both and differ in 0 pixels.
#
#   bash scripts/compare_shots.sh BEFORE_DIR AFTER_DIR
set -uo pipefail
before=$1 after=$2
command -v compare >/dev/null || { echo "compare_shots: compare missing (apt-get install imagemagick)"; exit 2; }
status=0 count=0
for f in "$before"/*.png; do
  name=$(basename "$f")
  count=$((count + 1))
  if [ ! -f "$after/$name" ]; then
    echo "missing after: $name"; status=1; continue
  fi
  differ=$(compare -metric AE "$f" "$after/$name" null: 2>&1)
  [ "$differ" = 0 ] || { echo "$name: $differ pixels differ"; status=1; }
done
for f in "$after"/*.png; do
  [ -f "$before/$(basename "$f")" ] || { echo "new after: $(basename "$f")"; status=1; }
done
echo "compare_shots: $count shots compared"
exit $status

#!/usr/bin/env bash
# The programs' main job on the sample engines, without a display: Kestrow
# sweeps the sample valve gear and writes valve.bin, then Prenmoor runs the
# sample locomotive on that valve travel. Works in a copy of samples/ inside
# the build folder, so the shipped samples stay as they are.
set -euo pipefail

build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work="$build/samples-run"
rm -rf "$work"
mkdir -p "$work"
cp "$here"/samples/wal_data.dat "$here"/samples/eng_cyl.dat "$here"/samples/BINPSTM.BIN "$work"/
cd "$work"

echo "== Kestrow: engines in wal_data.dat"
"$build/kestrow/kestrow" --list
echo
echo "== Kestrow: valve gear of \"Pacific 20x28\" at a lifting-arm angle of 8 degrees"
"$build/kestrow/kestrow" --batch --engine "Pacific 20x28" --angle 8
echo
echo "== Prenmoor: \"Pacific 20x28\" at 40 and 55 mph, cylinder covers at 150 C"
"$build/prenmoor/prenmoor" --batch --engine "Pacific 20x28" --speed 40,55 --cover 150 --cb 0.9
echo
echo "Files written in $work:"
ls -l "$work"

#!/usr/bin/env bash
# Both programs on a real full disk: a 128 KiB tmpfs holding a working folder.
#   full_disk.sh KESTROW PRENMOOR SAMPLES_DIR
# A run that does not fit fails with status 1, a message naming the file and
# "No space left on device", and leaves the old result files whole. Needs
# root and the right to mount; otherwise it is skipped (status 77).
set -u
kestrow=$1 prenmoor=$2 samples=$3
[ "$(id -u)" = 0 ] || { echo "skipped: not root"; exit 77; }
scratch=$(mktemp -d)
disk=$scratch/disk
mkdir "$disk"
if ! mount -t tmpfs -o size=128k tmpfs "$disk" 2>/dev/null; then
  rmdir "$disk" "$scratch"
  echo "skipped: cannot mount a tmpfs here"
  exit 77
fi
trap 'umount "$disk"; rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect STATUS TEXT -- COMMAND...: the status and a text on standard error
expect() {
  local status=$1 text=$2; shift 3
  "$@" >"$scratch/out" 2>"$scratch/err"
  local got=$?
  [ "$got" = "$status" ] || fail "$* gave status $got, not $status: $(cat "$scratch/err")"
  grep -qF -- "$text" "$scratch/err" || fail "$* did not say '$text': $(cat "$scratch/err")"
}
same() { cmp -s "$1" "$2" || fail "$1 changed"; }

# The steam table stays beside Prenmoor, where it ships.
cp "$samples/wal_data.dat" "$samples/eng_cyl.dat" "$disk/"
"$kestrow" --batch --engine "Pacific 20x28" --angle 8 --dir "$disk" >/dev/null || fail "first kestrow run"
"$prenmoor" --batch --engine "Pacific 20x28" --speed 40 --cover 150 --dir "$disk" >/dev/null || fail "first prenmoor run"
mkdir "$scratch/old"
cp "$disk"/results.txt "$disk"/valve.bin "$disk"/Results.txt "$disk"/detail.txt "$scratch/old/"

# Four runs of detail do not fit beside the old files.
expect 1 "No space left on device" -- \
  "$prenmoor" --batch --engine "Pacific 20x28" --speed 20,40,60,80 --cover 150 --dir "$disk"
grep -qF "prenmoor: cannot write Results.txt and detail.txt: $disk/" "$scratch/err" || fail "file not named: $(cat "$scratch/err")"
same "$scratch/old/Results.txt" "$disk/Results.txt"
same "$scratch/old/detail.txt" "$disk/detail.txt"

# The disk filled to the last block: Kestrow's pair stays as it was.
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null
expect 1 "Can't open Results file: $disk/results.txt: No space left on device" -- \
  "$kestrow" --batch --engine "Pacific 20x28" --angle 20 --dir "$disk"
same "$scratch/old/results.txt" "$disk/results.txt"
same "$scratch/old/valve.bin" "$disk/valve.bin"

# With room again, both programs write whole files.
rm "$disk/filler"
"$kestrow" --batch --engine "Pacific 20x28" --angle 20 --dir "$disk" >/dev/null || fail "kestrow with room"
head -n 1 "$disk/results.txt" | grep -qF "Lifting arm at  20.0 deg" || fail "results.txt not replaced"
"$prenmoor" --batch --engine "Pacific 20x28" --speed 40 --cover 150 --dir "$disk" >/dev/null || fail "prenmoor with room"
ls "$disk" | grep -q '\.new-' && fail "temporary files left: $(ls "$disk")"

[ "$failures" = 0 ] && echo "full disk: both programs fail cleanly and keep their files"
[ "$failures" = 0 ]

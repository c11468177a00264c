#!/usr/bin/env bash
# Runs the same headless Prenmoor cases with two builds and compares every
# output byte for byte: standard output, standard error, exit status,
# Results.txt and detail.txt of each case.
#
#   tests/prenmoor/compare/compare_outputs.sh BEFORE_BUILD AFTER_BUILD [WORK]
#
# BEFORE_BUILD and AFTER_BUILD are build folders (prenmoor/prenmoor in each).
# The valve.bin files are made once, by BEFORE_BUILD/kestrow/kestrow, and
# both builds run on the same files. WORK (default: a new temporary folder)
# receives the valve files and, per case, before/ and after/ folders with
# stdout, stderr, status and the two result files. Prints one line per case
# that differs and a summary; exit status 0 when every case is identical.
# Cases named in EXPECTED_CHANGES (a space-separated list), or listed in the
# file EXPECTED_CHANGES_FILE (one name a line, "#" starts a comment), are
# reported as "changed (expected)" and do not fail the comparison;
# changed_by_checks_and_step_rule.txt lists the cases that the checks of options and
# input files and the step rule change on purpose. With REUSE_BEFORE=1
# the before/ outputs already in WORK are kept instead of being made again.
set -uo pipefail

before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
work=${3:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
src=$(cd "$(dirname "$0")/../../.." && pwd)
samples="$src/samples"

# --- valve files -----------------------------------------------------------
valves="$work/valves"
if [ ! -f "$valves/.done" ]; then
  rm -rf "$valves"; mkdir -p "$valves"
  for a in 8 20 -8 30; do
    d="$valves/angle$a"; mkdir -p "$d"
    cp "$samples/wal_data.dat" "$d/"
    "$before/kestrow/kestrow" --batch --engine "Pacific 20x28" --angle "$a" --dir "$d" >/dev/null \
      || { echo "kestrow failed at angle $a" >&2; exit 3; }
  done
  head -c 800 "$valves/angle8/valve.bin" > "$valves/short800.bin"
  head -c 1456 "$valves/angle8/valve.bin" > "$valves/short1456.bin"
  : > "$valves/empty.bin"
  head -c 20000 "$samples/BINPSTM.BIN" > "$valves/short_steam.bin"
  touch "$valves/.done"
fi

# --- cases -----------------------------------------------------------------
# name|valve (angleN, short800, ..., none)|steam (ok, short, none)|arguments
cases=()
add() { cases+=("$1|$2|$3|$4"); }
for a in 8 20 -8 30; do
  for c in 100 150 200; do
    add "pac_a${a}_c${c}_list" "angle$a" ok "--batch --engine Pacific@20x28 --speed 10,25,40,55,70 --cover $c"
    add "mill_a${a}_c${c}_list" "angle$a" ok "--batch --engine Mill@engine@18x36 --speed 60,120,150 --cover $c"
    for s in 10 15 18 20 25 30 40 55 70; do
      add "pac_a${a}_c${c}_s${s}_json" "angle$a" ok "--batch --engine Pacific@20x28 --speed $s --cover $c --json"
    done
    for s in 60 80 100 120; do
      add "mill_a${a}_c${c}_s${s}_json" "angle$a" ok "--batch --engine Mill@engine@18x36 --speed $s --cover $c --json"
    done
  done
  for cb in 0.5 0.7 1; do
    add "pac_a${a}_cb${cb}" "angle$a" ok "--batch --engine Pacific@20x28 --speed 40,55 --cover 150 --cb $cb --json"
  done
  add "pac_a${a}_outside" "angle$a" ok "--batch --engine Pacific@20x28 --speed 25,40,55 --cover 150 --outside-admission"
  add "pac_a${a}_outside_json" "angle$a" ok "--batch --engine Pacific@20x28 --speed 40 --cover 150 --outside-admission --json"
  add "mill_a${a}_outside" "angle$a" ok "--batch --engine Mill@engine@18x36 --speed 100 --cover 150 --outside-admission --json"
done
# Faults and refusals.
add fault_pac_a8_c150_s18_20 angle8 ok "--batch --engine Pacific@20x28 --speed 15,18,20,22 --cover 150"
add fault_pac_a8_c150_s18_json angle8 ok "--batch --engine Pacific@20x28 --speed 18 --cover 150 --json"
add fault_mill_a20_c150_s80_100 angle20 ok "--batch --engine Mill@engine@18x36 --speed 60,80,100,120 --cover 150"
add fault_no_valve none ok "--batch --engine Pacific@20x28 --speed 40 --cover 150"
add fault_no_steam angle8 none "--batch --engine Pacific@20x28 --speed 40 --cover 150"
add fault_short_steam angle8 short "--batch --engine Pacific@20x28 --speed 40 --cover 150"
add fault_valve800 short800 ok "--batch --engine Pacific@20x28 --speed 40 --cover 150"
add fault_valve1456 short1456 ok "--batch --engine Pacific@20x28 --speed 40 --cover 150"
add fault_valve_empty empty ok "--batch --engine Pacific@20x28 --speed 40 --cover 150"
add fault_unknown_engine angle8 ok "--batch --engine Nothing --speed 40 --cover 150"
add fault_speed_text angle8 ok "--batch --engine Pacific@20x28 --speed abc --cover 150"
add fault_speed_list_text angle8 ok "--batch --engine Pacific@20x28 --speed 40,abc --cover 150"
add fault_speed_zero angle8 ok "--batch --engine Pacific@20x28 --speed 0 --cover 150"
add fault_speed_negative angle8 ok "--batch --engine Pacific@20x28 --speed -40 --cover 150"
add fault_cb_zero angle8 ok "--batch --engine Pacific@20x28 --speed 40 --cover 150 --cb 0"
add fault_cb_100 angle8 ok "--batch --engine Pacific@20x28 --speed 40 --cover 150 --cb 100"
add fault_cover_m300 angle8 ok "--batch --engine Pacific@20x28 --speed 40 --cover -300"
add fault_cover_huge angle8 ok "--batch --engine Pacific@20x28 --speed 40 --cover 1e308"
add usage_no_cover angle8 ok "--batch --engine Pacific@20x28 --speed 40"
add usage_unknown angle8 ok "--batch --engine Pacific@20x28 --speed 40 --cover 150 --bogus"
add usage_no_batch angle8 ok "--engine Pacific@20x28 --speed 40 --cover 150"

run_case() { # build outdir valve steam args
  local build=$1 out=$2 valve=$3 steam=$4 args=$5
  rm -rf "$out"; mkdir -p "$out/wd"
  cp "$samples/eng_cyl.dat" "$out/wd/"
  case $steam in
    ok) cp "$samples/BINPSTM.BIN" "$out/wd/" ;;
    short) cp "$valves/short_steam.bin" "$out/wd/BINPSTM.BIN" ;;
  esac
  case $valve in
    none) ;;
    angle*) cp "$valves/$valve/valve.bin" "$out/wd/" ;;
    *) cp "$valves/$valve.bin" "$out/wd/valve.bin" ;;
  esac
  local argv=()
  for w in $args; do argv+=("${w//@/ }"); done
  (cd "$out/wd" && "$build/prenmoor/prenmoor" "${argv[@]}" >"$out/stdout" 2>"$out/stderr"; echo $? >"$out/status")
  for f in Results.txt detail.txt; do
    if [ -f "$out/wd/$f" ]; then mv "$out/wd/$f" "$out/$f"; else echo "(absent)" >"$out/$f.absent"; fi
  done
  rm -rf "$out/wd"
}

if [ -n "${EXPECTED_CHANGES_FILE:-}" ]; then
  EXPECTED_CHANGES="${EXPECTED_CHANGES:-} $(sed 's/#.*//' "$EXPECTED_CHANGES_FILE" | tr '\n' ' ')"
fi
same=0; differ=0; expected=0
for spec in "${cases[@]}"; do
  IFS='|' read -r name valve steam args <<<"$spec"
  if [ -z "${REUSE_BEFORE:-}" ] || [ ! -f "$work/cases/$name/before/status" ]; then
    run_case "$before" "$work/cases/$name/before" "$valve" "$steam" "$args"
  fi
  run_case "$after" "$work/cases/$name/after" "$valve" "$steam" "$args"
  if diff -r "$work/cases/$name/before" "$work/cases/$name/after" >/dev/null; then
    same=$((same + 1))
  elif [[ " ${EXPECTED_CHANGES:-} " == *" $name "* ]]; then
    expected=$((expected + 1)); echo "changed (expected): $name"
  else
    differ=$((differ + 1)); echo "DIFFERS: $name"
  fi
done
echo "cases: ${#cases[@]}  identical: $same  changed as expected: $expected  differing: $differ  (outputs in $work/cases)"
[ "$differ" -eq 0 ]

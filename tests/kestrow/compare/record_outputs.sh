#!/usr/bin/env bash
# Runs the headless Kestrow of one build over the comparison set and keeps,
# per case, stdout, stderr, the exit status, results.txt and valve.bin.
#   record_outputs.sh BUILD_DIR OUT_DIR
# BUILD_DIR holds kestrow/kestrow. OUT_DIR must not exist. Each case runs in a
# fresh copy of the engine file, so paths in messages are the same for every
# build.
set -u
build=$(cd "$1" && pwd)
out=$2
bin="$build/kestrow/kestrow"
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
[ -x "$bin" ] || { echo "no $bin" >&2; exit 2; }
[ -e "$out" ] && { echo "$out exists" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
python3 "$here/make_engines.py" "$root/samples/wal_data.dat" "$out/wal_data.dat" || exit 2
ncases=0

# run CASE [--nodir] ARGS...: one run in a fresh folder CASE/work.
# run_seq CASE -- ARGS... -- ARGS...: several runs in the same folder; each
# run's outputs are kept as CASE/<n>.*.
run_in() { # folder tag args...
    local dir=$1 tag=$2; shift 2
    (cd "$dir/work" && "$bin" "$@" >"$dir/$tag.stdout" 2>"$dir/$tag.stderr"; echo $? >"$dir/$tag.status")
    for f in results.txt valve.bin; do
        [ -e "$dir/work/$f" ] && cp -a "$dir/work/$f" "$dir/$tag.$f"
    done
}
run() {
    local c=$1; shift
    local dir
    dir="$out/cases/$(printf '%04d' $ncases)_$c"
    mkdir -p "$dir/work" && cp "$out/wal_data.dat" "$dir/work/"
    run_in "$dir" run "$@"
    ncases=$((ncases + 1))
}
run_seq() {
    local c=$1; shift
    local dir="$out/cases/$(printf '%04d' $ncases)_$c" n=0 args=()
    mkdir -p "$dir/work" && cp "$out/wal_data.dat" "$dir/work/"
    shift # the first --
    for a in "$@" --; do
        if [ "$a" = "--" ]; then
            n=$((n + 1)); run_in "$dir" "run$n" "${args[@]}"; args=()
        else
            args+=("$a")
        fi
    done
    ncases=$((ncases + 1))
}

# A folder name for a case: the text with other characters as "_", numbered
# so that no two cases share a folder.
safe() { printf '%s' "$1" | tr -c 'A-Za-z0-9.-' '_'; }

samples=("Pacific 20x28" "Mogul 18x26 slide valves" "4-6-0 19x28 suspension link")
angles=()
for a in $(seq -40 40); do angles+=("$a"); done
angles+=(0.5 -0.5 12.5 -12.5 7.25 -7.25 33.3 -33.3 0.001 -0.001 1e-9 -0 0.0 30.0 3e1 " 30" 45 -45 60 -60 89.9 -89.9 90 -90)
for e in "${samples[@]}"; do
    for a in "${angles[@]}"; do
        run "$(safe "$e")_a$(safe "$a")" --batch --engine "$e" --angle "$a"
        run "$(safe "$e")_a$(safe "$a")_json" --batch --engine "$e" --angle "$a" --json
    done
done

# Variants: faults, gears that do not assemble or settle, odd names.
variants=("Outside susp. big lap" "Short conrod" "Short link 8" "Long lever top 19" "Short link 1"
          "Long return crank" "Long lever top 25" "Conrod 10" "No stroke" "No lap" "Odd dims 12.3456")
for e in "${variants[@]}"; do
    for a in -40 -35 -30 -20 -12.5 -5 0 5 15 20 25 30 35 40 75 90; do
        run "$(safe "$e")_a$a" --batch --engine "$e" --angle "$a"
        run "$(safe "$e")_a${a}_json" --batch --engine "$e" --angle "$a" --json
    done
done
odd=$(printf 'Ctl\001\033[31mred\177\351t\351 "q" \\ \t')
run odd_name --batch --engine "$odd" --angle 20
run odd_name_json --batch --engine "$odd" --angle 20 --json

# Two presses of "Go" one after the other (each run a new process).
run_seq pacific_0_then_m12 -- --batch --engine "Pacific 20x28" --angle 0 -- --batch --engine "Pacific 20x28" --angle -12.5
run_seq pacific_30_then_bad -- --batch --engine "Pacific 20x28" --angle 30 -- --batch --engine "Pacific 20x28" --angle 3O --json
run_seq pacific_30_then_fault -- --batch --engine "Pacific 20x28" --angle 30 -- --batch --engine "Short conrod" --angle 30

# Angles that are not numbers, and the other command lines.
for a in thirty 3O 1e309 -1e309 "" "3,5" "30deg" " " "+" "." "1e" nan inf; do
    run "pacific_bad_$(safe "$a")" --batch --engine "Pacific 20x28" --angle "$a"
    run "pacific_bad_$(safe "$a")_json" --batch --engine "Pacific 20x28" --angle "$a" --json
done
# Outside -90..90 degrees.
for a in 90.0001 -90.0001 100 -100 1000 -1000 1e300; do
    run "pacific_range_$(safe "$a")" --batch --engine "Pacific 20x28" --angle "$a"
done
run inline_values --batch --engine=Pacific\ 20x28 --angle=30 --json
run dir_option --batch --engine "Pacific 20x28" --angle 30 --dir .
run dir_slash --batch --engine "Pacific 20x28" --angle 30 --dir ./
run engine_prefix29 --batch --engine "4-6-0 19x28 suspension linkXYZ" --angle 10
run list --list
run list_dir --list --dir .
run help --help
run help_h -h
run not_found --batch --engine Atlantic --angle 30
run not_found_json --batch --engine Atlantic --angle 30 --json
run no_dir --list --dir nowhere
run no_angle --batch --engine "Pacific 20x28"
run no_engine --batch --angle 30
run unknown --batch --engine "Pacific 20x28" --angle 3 --fast
run nothing
run batch_and_list --batch --list --engine "Pacific 20x28" --angle 3
run value_missing --batch --engine "Pacific 20x28" --angle
run json_only --json

echo "$ncases cases in $out" >&2

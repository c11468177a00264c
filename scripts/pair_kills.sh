#!/usr/bin/env bash
# Kills each program while it puts its pair of result files in place, many
# times, and counts what the folder holds afterwards:
#   old     the pair as it was
#   new     the pair of the killed run
#   noted   cut between the renames, with the note that the next program to
#           touch the folder completes (checked: the pair is then the new one)
#   mixed   a pair of two runs with no note: must never happen
# Kills fall at random moments of the run, and (with strace delaying it)
# right after the note, after the first and after the second file is renamed.
#   scripts/pair_kills.sh BUILD [TRIALS]
set -euo pipefail
build=$(cd "$1" && pwd); trials=${2:-300}
K=$build/kestrow/kestrow; P=$build/prenmoor/prenmoor
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
command -v strace >/dev/null || { echo "pair_kills.sh needs strace"; exit 2; }

# The reference pairs of two runs of each program.
ref=$work/ref; mkdir -p "$ref"
for a in 8 20; do
  mkdir -p "$ref/k$a"; cp "$here"/samples/* "$ref/k$a/"
  "$K" --batch --engine "Pacific 20x28" --angle $a --dir "$ref/k$a" >/dev/null
done
for s in 40 60; do
  mkdir -p "$ref/p$s"; cp "$here"/samples/* "$ref/p$s/"; cp "$ref/k8/valve.bin" "$ref/p$s/"
  "$P" --batch --engine "Pacific 20x28" --speed $s --cover 150 --dir "$ref/p$s" >/dev/null
done

same() { cmp -s "$1" "$2"; }
# classify FOLDER FIRST SECOND OLDDIR NEWDIR
classify() {
  local d=$1 f1=$2 f2=$3 o=$4 n=$5
  local a b
  same "$d/$f1" "$o/$f1" && a=old || { same "$d/$f1" "$n/$f1" && a=new || a=bad; }
  same "$d/$f2" "$o/$f2" && b=old || { same "$d/$f2" "$n/$f2" && b=new || b=bad; }
  if [ -e "$d/$f1.replacing" ]; then echo noted
  elif [ $a = $b ] && [ $a != bad ]; then echo $a
  else echo mixed; fi
}

run_trials() { # NAME FIRST SECOND OLD NEW COMMAND...
  local name=$1 f1=$2 f2=$3 o=$4 n=$5; shift 5
  declare -A count=([old]=0 [new]=0 [noted]=0 [mixed]=0 [unfinished]=0)
  for i in $(seq "$trials"); do
    d=$work/t; rm -rf "$d"; mkdir -p "$d"; cp "$here"/samples/* "$d/"; cp "$o"/* "$d/"
    mode=$((i % 4))
    if [ $mode = 0 ]; then
      # At a random moment of a run (which takes about 0.1 s here).
      ( "$@" --dir "$d" >/dev/null 2>&1 & pid=$!; sleep "$(printf '0.%03d' $((RANDOM % 150)))"; kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null ) || true
    else
      # The note's rename is the first, then the pair's two.
      ( strace -f -o /dev/null -e trace=rename -e inject=rename:delay_exit=400000:when=$mode "$@" --dir "$d" >/dev/null 2>&1 &
        pid=$!; sleep 0.3; pkill -KILL -P $pid 2>/dev/null; kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null ) || true
    fi
    c=$(classify "$d" "$f1" "$f2" "$o" "$n"); count[$c]=$((count[$c] + 1))
    if [ "$c" = noted ]; then
      # The next program to touch the folder completes the pair.
      if [ "$name" = kestrow ]; then "$P" --batch --engine "Pacific 20x28" --speed 40 --cover 150 --dir "$d" >/dev/null 2>&1 || true
      else "$P" --batch --engine "Pacific 20x28" --speed 40 --cover 150 --dir "$d" --card "$d/card.svg" >/dev/null 2>&1 || true; fi
      if [ "$name" = kestrow ] && ! { same "$d/$f1" "$n/$f1" && same "$d/$f2" "$n/$f2" && [ ! -e "$d/$f1.replacing" ]; }; then
        count[unfinished]=$((count[unfinished] + 1))
      fi
    fi
    rm -f "$d"/*.new-* 2>/dev/null || true
  done
  echo "$name: $trials kills: old ${count[old]}, new ${count[new]}, cut between renames with the note ${count[noted]} (left unfinished by the next program: ${count[unfinished]}), mixed without a note ${count[mixed]}"
  [ "${count[mixed]}" = 0 ] && [ "${count[unfinished]}" = 0 ]
}

ok=0
run_trials kestrow results.txt valve.bin "$ref/k8" "$ref/k20" "$K" --batch --engine "Pacific 20x28" --angle 20 || ok=1
run_trials prenmoor Results.txt detail.txt "$ref/p40" "$ref/p60" "$P" --batch --engine "Pacific 20x28" --speed 60 --cover 150 || ok=1
exit $ok

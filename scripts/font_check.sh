#!/usr/bin/env bash
# The windows look the same whatever fonts the machine has: Kestrow's
# data-entry form, its dimensions window and its results form after "Go" at
# 8 degrees, and Prenmoor's engine form and performance display, are shot on
# a virtual display twice, each time with a font configuration without the
# machine's rules: one with no font folder at all (a fresh machine), one with
# only the folder of Debian's fonts-liberation2. With a third configuration,
# the machine's own (/etc/fonts/fonts.conf), the shots must match as well.
# Needs xvfb, xdotool and imagemagick (and fonts-liberation2 for the second
# configuration); the shots are left in OUT_DIR.
#
#   bash scripts/font_check.sh [BUILD_DIR] [OUT_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-font-check}")
liberation=/usr/share/fonts/truetype/liberation2
for t in Xvfb xdotool import compare; do
  command -v $t >/dev/null || { echo "font_check: $t missing (apt-get install xvfb xdotool imagemagick)"; exit 2; }
done
[ -d "$liberation" ] || { echo "font_check: $liberation missing (apt-get install fonts-liberation2)"; exit 2; }

mkdir -p "$out"
work=$(mktemp -d)
display=:$((300 + RANDOM % 300))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

config() { # config NAME [FOLDER]
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
    [ -n "${2:-}" ] && echo "<dir>$2</dir><cachedir>$work/cache-$1</cachedir>"
    echo '</fontconfig>'
  } >"$work/$1.conf"
}
window() { # window TITLE_REGEX: the id of the visible window, waiting up to 20 s
  local w
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "font_check: no window '$1'" >&2
  return 1
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1 2>/dev/null; sleep 0.4; }
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.3; done; }
shot() { import -window "$1" "$2" 2>/dev/null; }

# Client coordinates of the forms' controls (no window manager: the menu bar
# of the data-entry form is part of its client area, 17 px high).
shoot() { # shoot FONTCONFIG_FILE FOLDER
  local dir=$2 folder
  mkdir -p "$dir"
  folder=$(mktemp -d "$work/folder.XXXX")
  cp samples/* "$folder"/
  (
    program=
    trap '[ -n "$program" ] && kill "$program" 2>/dev/null' EXIT
    cd "$folder" || exit 1
    export FONTCONFIG_FILE=$1 KESTROW_SPLASH_MS=0
    "$build/kestrow/kestrow" >/dev/null 2>&1 &
    program=$!
    w=$(window 'DATA  ENTRY') || exit 1
    sleep 1
    click "$w" 101 47; keys P Return          # SELECT ENGINE: the Pacific
    click "$w" 403 30; sleep 1                # Show  Dimensions
    shot "$w" "$dir/kestrow-data-entry.png"
    shot "$(window '^DIMENSIONS$')" "$dir/kestrow-dimensions.png"
    xdotool mousemove --window "$w" 20 230; sleep 0.3; keys space   # the dimensions put away
    click "$w" 221 242                        # GET    RESULTS
    r=$(window '^RESULTS$') || exit 1
    click "$r" 400 30; xdotool type 8; click "$r" 505 17; sleep 1    # Go at 8 degrees
    shot "$r" "$dir/kestrow-results.png"
    kill $program; wait $program 2>/dev/null; program=

    "$build/prenmoor/prenmoor" >/dev/null 2>&1 &
    program=$!
    m=$(window '^Message$') || exit 1
    xdotool mousemove --window "$m" 20 20; sleep 0.3; keys Return   # the note on the screen
    q=$(window '^Query$') || exit 1
    xdotool mousemove --window "$q" 20 20; sleep 0.3; keys Escape   # no Kestrow
    e=$(window 'DEFINE THE ENGINE') || exit 1
    sleep 1
    click "$e" 135 25; keys P Return          # SELECT ENGINE: the Pacific
    shot "$e" "$dir/prenmoor-engine.png"
    shot "$(window '^PERFORMANCE$')" "$dir/prenmoor-performance.png"
    kill $program; wait $program 2>/dev/null; program=
  )
}

config no-fonts
config liberation "$liberation"
shoot "$work/no-fonts.conf" "$out/no-fonts" || exit 1
shoot "$work/liberation.conf" "$out/liberation" || exit 1
shoot /etc/fonts/fonts.conf "$out/machine" || exit 1

status=0
for f in "$out"/no-fonts/*.png; do
  name=$(basename "$f")
  for other in liberation machine; do
    differ=$(compare -metric AE "$f" "$out/$other/$name" null: 2>&1)
    echo "$name: no fonts against $other: $differ pixels differ"
    [ "$differ" = 0 ] || status=1
  done
done
exit $status

#!/bin/sh
# Makes the screenshots of the main screen's dialogs, docs/dialog-*.png, by
# playing short scenarios on quillcase-headless, each in a home folder of its
# own. Usage: tests/dialogs/screenshots.sh BUILD_DIR [OUT_DIR]
set -eu
build=${1:?usage: $0 BUILD_DIR [OUT_DIR]}
out=${2:-$(dirname "$0")/../../docs}
program="$(cd "$build" && pwd)/quillcase-headless"
work=$(mktemp -d /tmp/qc-shots-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Taps on a 240 x 320 display, spaced so that every one gets through.
start='wait 1700'
close='tap-widget close
wait 400'
code123='tap 50 125
wait 150
tap 66 125
wait 150
tap 82 125
wait 150'
code1234="$code123
tap 50 141
wait 150"

# shoot NAME SCRIPT [PREPARE]: a fresh home, PREPARE run in it, then the
# script; the picture it takes last is docs/dialog-NAME.png.
shoot() {
    home="$work/$1"
    mkdir -p "$home"
    if [ $# -ge 3 ]; then (cd "$home" && eval "$3"); fi
    printf '%s\nshot %s\n' "$2" "$out/dialog-$1.png" > "$home/script.txt"
    HOME="$home" XDG_CONFIG_HOME='' XDG_DATA_HOME='' "$program" "$home/script.txt"
}

shoot pencil-colour "$start
tap-widget pencil1
wait 300
tap 150 120
wait 200"

shoot canvas-colour "$start
drag 40 60 200 200 12
wait 100
tap-widget clear
wait 600
tap 81 196
wait 400
tap 160 100
wait 200"

shoot paper "$start
tap-widget paper
wait 400
tap 110 135
wait 300"

shoot pencil-sets "$start
tap-widget sets
wait 400
down 60 125
up 60 125
wait 300"

shoot save-picture "$start
tap-widget save
wait 400"

# Fourteen pictures saved by the program, two grid pages, each with a
# stroke more than the one before, given fixed times so that the grid's
# order does not hang on the clock; the pages and settings of that run are
# dropped.
saves=$start
n=1
while [ $n -le 14 ]; do
    saves="$saves
tap $((46 + 10 * (n % 8))) 310
drag $((10 + 15 * n)) 30 $((220 - 12 * n)) 280 12
wait 100
tap-widget save
wait 400
tap 215 232
wait 600"
    n=$((n + 1))
done
# The preparation is run by shoot's eval, which expands it there.
# shellcheck disable=SC2016
shoot open-picture "$start
tap-widget save
wait 400
tap 209 198
wait 400
tap 92 68
wait 400" 'printf "%s\n" "$saves" > saves.txt
HOME="$PWD" XDG_CONFIG_HOME="" XDG_DATA_HOME="" "$program" saves.txt
rm -rf .local .config saves.txt
n=1
set -- CAT DOG SUN HOUSE BOAT TREE GRANDMA ROCKET FISH HORSE CASTLE TRAIN FLOWER DRAGONFLY
while [ $n -le 14 ]; do
    mv "Documents/QUILLCASE$n.BMP" "Documents/$1.BMP"
    touch -d "2026-01-01 12:$((10 + n)):00" "Documents/$1.BMP"
    shift
    n=$((n + 1))
done'

shoot replace-picture "$start
drag 40 60 200 200 12
wait 100
tap-widget save
wait 400
tap 144 221
wait 150
tap 17 173
wait 150
tap 215 232
wait 600" "mkdir -p Documents && : > Documents/QUILLCASE1.BMP"

shoot picture-not-saved "$start
tap-widget save
wait 400
tap 215 232
wait 600" ": > Documents"

shoot exit "$start
$close"

shoot set-password "$start
$close
tap 40 222
wait 400
$code123
wait 200"

shoot enter-password "$start
$close
tap 40 222
wait 400
$code1234
tap 200 207
wait 400
$code1234
tap 200 207
wait 600
tap 119 208
wait 400
$close
wait 1000"

shoot keep-lock "$start" "mkdir -p .config/Orvanta && printf '[General]\npasswordActive=4\npass=\"1234\"\n' > .config/Orvanta/Quillcase.conf"

shoot page-not-saved "$start
drag 40 60 200 200 12
wait 100
$close
tap 205 222
wait 600" "mkdir -p .local/share/Orvanta/Quillcase/Quillcase_240x320_1.bmp"

echo "screenshots in $out"

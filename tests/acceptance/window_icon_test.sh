#!/usr/bin/env bash
# The window carries the program's icon, so task bars and window lists show
# it: its _NET_WM_ICON under Xvfb is the 64 x 64 icon of the build's icon
# theme, pixel for pixel.
# Usage: window_icon_test.sh QUILLCASE ICON_64.png
QUILLCASE=$1
icon_png=$2
source "$(dirname "$0")/window_lib.sh"

start_xvfb
new_home icon
start_app

# xprop gives width, height, then one ARGB number per pixel, in rows.
xprop -id "$qc_wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g' >"$qc_tmp/window-icon" ||
    fail "xprop could not read the window's icon"
[[ $(head -n 2 "$qc_tmp/window-icon" | paste -sd x) == 64x64 ]] ||
    fail "the window's icon is $(head -n 2 "$qc_tmp/window-icon" | paste -sd x), expected 64x64"
# The PNG's RGBA bytes as the same ARGB numbers.
{
    echo 64
    echo 64
    convert "$icon_png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
} >"$qc_tmp/theme-icon"
cmp -s "$qc_tmp/window-icon" "$qc_tmp/theme-icon" ||
    fail "the window's icon differs from $icon_png in $(diff "$qc_tmp/window-icon" "$qc_tmp/theme-icon" | grep -c '^<') pixels"
echo "the window carries the 64 x 64 icon"

#!/usr/bin/env bash
# The real program in a real X window (Xvfb): the window appears titled
# "Quillcase" at a whole multiple of 240 x 320, takes a click and an arrow
# key, ends with status 0 on a close request, and again on SIGTERM.
# Usage: window_test.sh QUILLCASE SEND_CLOSE_REQUEST [X Y]
# X Y: the display pixel to click once the close request has been answered
# with a confirmation (the main screen asks before it ends).
set -u
program=$1
send_close=$2
confirm_x=${3:-}
confirm_y=${4:-}
work=$(mktemp -d)
xvfb=""
pid=""

cleanup() {
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -s "$work/stderr" ]] && sed 's/^/  program: /' "$work/stderr" >&2; exit 1; }

# A display number nobody uses; Xvfb's own lock settles races with others.
for n in $(seq 90 250); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$n ]] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$xvfb" 2>/dev/null; then
        export DISPLAY=":$n"
        break
    fi
    xvfb=""
done
[[ -n "$xvfb" ]] || fail "no Xvfb display could be started"

mkdir -p "$work/home" "$work/config" "$work/data" "$work/state" "$work/cache"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache"

start() {
    "$program" 2>"$work/stderr" &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Quillcase$' 2>/dev/null | head -n 1)
        [[ -n "$window" ]] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.1
    done
    [[ -n "$window" ]] || fail "no window titled Quillcase within 10 s"
}

# Waits up to 10 s for the program to end; checks its status.
expect_status_zero() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end within 10 s after $1"
    wait "$pid"
    local status=$?
    pid=""
    [[ $status -eq 0 ]] || fail "exit status $status after $1"
}

start
geometry=$(xwininfo -id "$window")
width=$(awk '/ Width:/ {print $2}' <<<"$geometry")
height=$(awk '/ Height:/ {print $2}' <<<"$geometry")
(( width > 0 && width % 240 == 0 && height % 320 == 0 && width / 240 == height / 320 )) ||
    fail "window is $width x $height, not a whole multiple of 240 x 320"
echo "window $width x $height"

# Past the start-up picture, during which the program takes no requests.
sleep 2
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" $((width / 2)) $((height / 2)) click 1
xdotool key Up
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended after a click and a key"
"$send_close" "$window" || fail "the close request could not be sent"
if [[ -n "$confirm_x" ]]; then
    sleep 1
    scale=$((width / 240))
    xdotool mousemove --window "$window" $((confirm_x * scale + scale / 2)) $((confirm_y * scale + scale / 2)) click 1
fi
expect_status_zero "the close request"

# Resized to a square: the picture keeps a whole-number scale (3), centred,
# with black bars beside it.
start
sleep 2
xdotool windowsize --sync "$window" 1000 1000 2>/dev/null || xdotool windowsize "$window" 1000 1000
sleep 1
import -window "$window" "$work/resized.png" || fail "no picture of the resized window"
pixel() { convert "$work/resized.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }
[[ $(pixel 5 500) == "0,0,0" && $(pixel 995 500) == "0,0,0" ]] || fail "no black bars beside the picture"
[[ $(pixel 145 300) != "0,0,0" ]] || fail "the picture does not start at x = 140"
kill -TERM "$pid"
expect_status_zero "SIGTERM"
echo "passed"

#!/usr/bin/env bash
# Full screen in the real window under Xvfb (a 1024 x 768 screen without a
# window manager), through X input and screenshots only:
#   1. started with --fullscreen, the window covers the screen and shows the
#      display as large as fits the height (576 x 768: 2.4 times, blocks of
#      2 x 2 with blended rows and columns between), centred, black beside
#      it; F11 gives back the window of the usual size, F11
#      again full screen.
#   2. with a parent lock in force, F11 during the title picture does not
#      leave full screen; F11 in full screen asks for the code: Escape and a
#      wrong code keep full screen, the right code leaves it.
#   3. under a window manager (openbox), F11 into full screen and back
#      several times: the window comes back exactly where it was.
# What the display shows is compared with screenshots of quillcase-headless.
# Usage: fullscreen_window.sh QUILLCASE QUILLCASE_HEADLESS
QUILLCASE=$1
QUILLCASE_HEADLESS=$2
source "$(dirname "$0")/window_lib.sh"

screen_w=1024 screen_h=768
close_btn=(232 307); exit_ok=(204 222); answer_yes=(81 208)
r_canvas=(0 0 240 292); r_toolbar=(0 292 240 28); r_password_top=(20 71 200 40); r_message_box=(40 100 160 125)

# The headless program's run of the script on standard input, in the current
# home folder.
expect_scenario() {
    cat >"$qc_tmp/$1.txt"
    in_home "$QUILLCASE_HEADLESS" "$qc_tmp/$1.txt" >"$qc_tmp/$1.log" 2>&1 ||
        { cat "$qc_tmp/$1.log" >&2; fail "scenario $1 failed"; }
}

# wait_geometry W H: the window takes that size (read back with its place).
wait_geometry() {
    local end=$((SECONDS + 10))
    while :; do
        read_geometry
        [[ $qc_ww -eq $1 && $qc_wh -eq $2 ]] && return 0
        ((SECONDS < end)) || fail "the window is ${qc_ww}x${qc_wh}, not $1x$2"
        sleep 0.1
    done
}

# black X Y W H: the rectangle of the window's last raw capture is black.
black() {
    [[ $(convert "$qc_tmp/raw.png" -crop "${3}x${4}+${1}+${2}" +repage -format '%[fx:maxima]' info:) == 0 ]]
}

# ---------------------------------------------------------------------------
step "reference pictures from quillcase-headless"
new_home reference
printf 'wait 1600\nshot %s\n' "$qc_tmp/start.png" | expect_scenario start

# ---------------------------------------------------------------------------
step "1. --fullscreen, then F11 twice"
new_home user
start_xvfb
qc_app_args=(--fullscreen)
start_app
wait_geometry "$screen_w" "$screen_h"
((qc_scale == 2 && qc_pw == 576 && qc_ph == 768 && qc_left == (screen_w - 576) / 2 && qc_top == 0)) ||
    fail "the display is ${qc_pw}x${qc_ph} (blocks of $qc_scale), offset $qc_left, $qc_top"
wait_for "the toolbar in full screen" 20 matches "$qc_tmp/start.png" "${r_toolbar[@]}"
matches "$qc_tmp/start.png" "${r_canvas[@]}" || fail "the page is not centred, 2.4 times as large"
if ! { black 0 0 "$qc_left" "$screen_h" && black $((qc_left + 576)) 0 "$qc_left" "$screen_h"; }; then
    fail "the screen beside the picture is not black"
fi

key F11
wait_geometry 480 640
wait_for "the toolbar in the window" 10 matches "$qc_tmp/start.png" "${r_toolbar[@]}"
key F11
wait_geometry "$screen_w" "$screen_h"
wait_for "the toolbar in full screen again" 10 matches "$qc_tmp/start.png" "${r_toolbar[@]}"
tap "${close_btn[@]}"
wait_for "the exit confirmation" 10 differs "$qc_tmp/start.png" 10 56 220 180 2000
tap "${exit_ok[@]}"
expect_exit_status 10 0

# ---------------------------------------------------------------------------
step "2. with a parent lock, leaving full screen takes the code"
# The lock 1590, set and stored by a headless run, which the code then ends.
{
    echo "wait 1600"
    lock_1590_lines
} | expect_scenario lock
grep -qx 'passwordActive=4' "$qc_home/.config/Orvanta/Quillcase.conf" || fail "the lock was not stored"
printf 'wait 1600\nshot %s\n' "$qc_tmp/question.png" | expect_scenario question

start_app
wait_geometry "$screen_w" "$screen_h"
# During the title picture the lock is not in force yet, but it will be:
# F11 then leaves nothing.
key F11
wait_for "the parent lock question" 20 matches "$qc_tmp/question.png" "${r_message_box[@]}"
wait_geometry "$screen_w" "$screen_h"
tap "${answer_yes[@]}"
wait_for "the toolbar" 20 matches "$qc_tmp/start.png" "${r_toolbar[@]}"

key F11
wait_for "the password dialog" 10 differs "$qc_tmp/start.png" "${r_password_top[@]}" 2000
key Escape
wait_for "the page without the dialog" 10 matches "$qc_tmp/start.png" "${r_canvas[@]}"
wait_geometry "$screen_w" "$screen_h"

key F11
wait_for "the password dialog" 10 differs "$qc_tmp/start.png" "${r_password_top[@]}" 2000
capture "$qc_tmp/dialog.png"
for k in 9 9 9 9 Return; do key "$k"; done
wait_for "the message about the wrong code" 10 differs "$qc_tmp/dialog.png" "${r_message_box[@]}" 500
key Return
wait_for "the page without the message" 10 matches "$qc_tmp/start.png" "${r_canvas[@]}"
wait_geometry "$screen_w" "$screen_h"

key F11
wait_for "the password dialog" 10 differs "$qc_tmp/start.png" "${r_password_top[@]}" 2000
for k in 1 5 9 0 Return; do key "$k"; done
wait_geometry 480 640
wait_for "the page in the window" 10 matches "$qc_tmp/start.png" "${r_canvas[@]}"

# Closing still takes the code.
tap "${close_btn[@]}"
wait_for "the password dialog" 10 differs "$qc_tmp/start.png" "${r_password_top[@]}" 2000
for k in 1 5 9 0 Return; do key "$k"; done
expect_exit_status 10 0

# ---------------------------------------------------------------------------
step "3. under a window manager, F11 there and back keeps the window's place"
command -v openbox >/dev/null || fail "openbox is needed (tools/install-deps.sh test)"
new_home wm
openbox >"$qc_tmp/openbox.log" 2>&1 &
wm_pid=$!
# The manager has taken the screen once it names itself on the root window.
end=$((SECONDS + 10))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((SECONDS < end)) || fail "openbox did not start"
    sleep 0.1
done
qc_app_args=()
start_app
wait_for "the toolbar" 20 matches "$qc_tmp/start.png" "${r_toolbar[@]}"
read_geometry
place="$qc_wx,$qc_wy ${qc_ww}x$qc_wh"
for round in 1 2 3 4; do
    key F11
    wait_geometry "$screen_w" "$screen_h"
    key F11
    wait_geometry 480 640
    # The manager may place the window in steps: the place must settle there.
    end=$((SECONDS + 5))
    while read_geometry && [[ "$qc_wx,$qc_wy ${qc_ww}x$qc_wh" != "$place" ]]; do
        ((SECONDS < end)) || fail "round $round: the window came back at $qc_wx,$qc_wy ${qc_ww}x$qc_wh, not $place"
        sleep 0.1
    done
done
tap "${close_btn[@]}"
wait_for "the exit confirmation" 10 differs "$qc_tmp/start.png" 10 56 220 180 2000
tap "${exit_ok[@]}"
expect_exit_status 10 0
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null || true
echo "PASSED"

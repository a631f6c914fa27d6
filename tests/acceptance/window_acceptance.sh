#!/usr/bin/env bash
# Quillcase used as a person would, in a real window under Xvfb, through X
# input and screenshots only. Three runs on one home folder:
#   1. wait for the toolbar; draw on page 1; Up; draw on page 2; save the
#      picture under a name typed on the on-screen keyboard; exit through the
#      confirmation. The two page files and the picture are 240 x 320
#      bitmaps, the settings file is there.
#   2. (window resized, so the picture is letterboxed) page 2 shows the same
#      pixels as before the exit; set a parent lock of four digits; close:
#      the password dialog appears and times out; close again, enter the
#      code: the program ends.
#   3. the question about the stored lock appears; "No", then exit.
# What the window must show is compared with screenshots of the same states
# made by quillcase-headless (made first, in a home folder of their own), in
# rectangles that the strokes never cross.
# Usage: window_acceptance.sh QUILLCASE QUILLCASE_HEADLESS
# shellcheck disable=SC2034 # some rectangles are only used inside eval
QUILLCASE=$1
QUILLCASE_HEADLESS=$2
source "$(dirname "$0")/window_lib.sh"

ref=$qc_tmp/ref
mkdir -p "$ref"

# Display pixels of the controls, on the 240 x 320 display.
close_btn=(232 307); save_btn=(200 305)
save_ok=(212 232); key_delete=(144 221); key_s=(40 205); key_u=(113 189); key_n=(112 221)
exit_ok=(204 222); parent_lock=(56 222)
pad_1=(48 124); pad_5=(64 140); pad_9=(80 156); pad_0=(64 172); pad_ok=(194 207)
box_ok=(119 208); box_ok_short=(119 196); answer_no=(161 208)
# The two strokes stay in the band y 255..285, below every dialog and above
# the toolbar.
stroke1=(20 262 220 282); stroke2=(20 282 220 262)

# Rectangles compared (x y w h); some only inside eval'd conditions.
r_toolbar=(0 292 240 28)
r_above_strokes=(0 0 240 250)
r_canvas=(0 0 240 292)
r_save_dialog=(0 46 240 80)
r_keyboard=(10 166 220 62)
r_name_field=(10 130 219 20)
r_exit_dialog=(10 56 220 180)
r_password_top=(20 71 200 40)
r_keypad=(40 112 60 70)
r_code_field=(110 118 80 20)
r_message_box=(40 100 160 125)

# ---------------------------------------------------------------------------
step "reference pictures from quillcase-headless"
new_home reference
# Ten deletions and S, U, N; a picture of the field after each tap.
typing_keys=()
for ((i = 0; i < 10; ++i)); do typing_keys+=("${key_delete[*]}"); done
typing_keys+=("${key_s[*]}" "${key_u[*]}" "${key_n[*]}")
code_keys=("${pad_1[*]}" "${pad_5[*]}" "${pad_9[*]}" "${pad_0[*]}")
typing_script() {
    local i
    for ((i = 0; i < ${#typing_keys[@]}; ++i)); do
        printf 'tap %s\nwait 150\nshot %s\n' "${typing_keys[i]}" "$ref/name_$i.png"
    done
}
code_script() {
    local i
    for ((i = 0; i < 4; ++i)); do printf 'tap %s\nwait 150\nshot %s\n' "${code_keys[i]}" "$ref/code_$i.png"; done
}
# Types on the window's keyboard, each tap checked against its picture.
type_name() {
    local i
    for ((i = 0; i < ${#typing_keys[@]}; ++i)); do
        # shellcheck disable=SC2086
        tap_showing ${typing_keys[i]} "the name after key $((i + 1))" \
            matches "$ref/name_$i.png" "${r_name_field[@]}" 16
    done
}
type_code() {
    local i
    for ((i = 0; i < 4; ++i)); do
        # shellcheck disable=SC2086
        tap_showing ${code_keys[i]} "$((i + 1)) stars in the field" matches "$ref/code_$i.png" "${r_code_field[@]}" 16
    done
}
{
    echo "wait 1600"
    echo "shot $ref/start.png"
    echo "drag ${stroke1[*]} 20"
    echo "wait 100"
    echo "key up"
    echo "wait 300"
    echo "shot $ref/page2.png"
    echo "drag ${stroke2[*]} 20"
    echo "wait 100"
    echo "tap ${save_btn[*]}"
    echo "wait 400"
    echo "shot $ref/save.png"
    typing_script
    echo "tap ${save_ok[*]}"
    echo "wait 600"
    echo "tap ${close_btn[*]}"
    echo "wait 400"
    echo "shot $ref/exit.png"
    echo "tap ${exit_ok[*]}"
    echo "expect-exit 3000"
} >"$ref/run1.txt"
{
    echo "wait 1600"
    echo "tap ${close_btn[*]}"
    echo "wait 400"
    echo "tap ${parent_lock[*]}"
    echo "wait 400"
    echo "shot $ref/set_password.png"
    code_script
    echo "tap ${pad_ok[*]}"
    echo "wait 400"
    code_script
    echo "tap ${pad_ok[*]}"
    echo "wait 400"
    echo "shot $ref/lock_set.png"
    echo "tap ${box_ok[*]}"
    echo "wait 400"
    echo "tap ${close_btn[*]}"
    echo "wait 400"
    echo "shot $ref/enter_password.png"
    echo "wait 9000"
    echo "tap ${close_btn[*]}"
    echo "wait 400"
    code_script
    echo "tap ${pad_ok[*]}"
    echo "expect-exit 3000"
} >"$ref/run2.txt"
{
    echo "wait 1600"
    echo "shot $ref/question.png"
} >"$ref/run3.txt"
for run in 1 2 3; do
    in_home "$QUILLCASE_HEADLESS" "$ref/run$run.txt" || fail "reference run $run failed"
done
[[ -f $qc_home/Documents/SUN.BMP ]] || fail "the reference run saved no picture SUN.BMP"

# ---------------------------------------------------------------------------
start_xvfb
new_home user
data=$qc_home/.local/share/Orvanta/Quillcase
settings=$qc_home/.config/Orvanta/Quillcase.conf

step "run 1: draw on two pages, save a picture, exit"
start_app
wait_for "the toolbar" 20 matches "$ref/start.png" "${r_toolbar[@]}"
drag "${stroke1[@]}" 20
wait_for "the stroke on page 1" 10 differs "$ref/start.png" "${r_canvas[@]}" 150
key Up
# shellcheck disable=SC2016 # eval expands the check anew at each try
wait_for "page 2, still blank" 10 \
    eval 'matches "$ref/page2.png" "${r_toolbar[@]}" && matches "$ref/page2.png" "${r_canvas[@]}"'
drag "${stroke2[@]}" 20
wait_for "the stroke on page 2" 10 differs "$ref/page2.png" "${r_canvas[@]}" 150

tap "${save_btn[@]}"
# shellcheck disable=SC2016 # eval expands the check anew at each try
wait_for "the save picture dialog" 10 \
    eval 'matches "$ref/save.png" "${r_save_dialog[@]}" && matches "$ref/save.png" "${r_keyboard[@]}"'
# The caret blinks; the name itself must be exact.
type_name
tap "${save_ok[@]}"
# shellcheck disable=SC2016 # eval expands the check anew at each try
wait_for "the dialog closed and the picture written" 10 \
    eval '[[ -f $qc_home/Documents/SUN.BMP ]] && matches "$ref/page2.png" "${r_above_strokes[@]}"'
capture "$qc_tmp/before_exit.png"

tap "${close_btn[@]}"
wait_for "the exit confirmation" 10 matches "$ref/exit.png" "${r_exit_dialog[@]}"
tap "${exit_ok[@]}"
expect_exit_status 10 0

for file in "$data/Quillcase_240x320_1.bmp" "$data/Quillcase_240x320_2.bmp" "$qc_home/Documents/SUN.BMP"; do
    [[ -f $file ]] || fail "$file was not written"
    [[ $(identify -format "%m %wx%h" "$file") =~ ^BMP[0-9]?\ 240x320$ ]] || fail "$file is not a 240 x 320 bitmap"
done
for n in 3 4 5 6; do
    [[ ! -e $data/Quillcase_240x320_$n.bmp ]] || fail "page $n was written although nothing was drawn on it"
done
[[ -f $settings ]] || fail "no settings file $settings"
grep -qx 'page=1' "$settings" || fail "the settings do not remember page 2"

# ---------------------------------------------------------------------------
step "run 2: the page comes back; a parent lock is set and asked for"
start_app
# A window larger than the picture needs: the display fills its height
# (525 x 700, 2.19 times: blocks of 2 with blended rows and columns
# between), centred with bars on each side.
xdotool windowsize "$qc_wid" 700 700
for ((i = 0; i < 100; ++i)); do
    read_geometry
    [[ $qc_ww == 700 && $qc_wh == 700 ]] && break
    sleep 0.05
done
[[ $qc_left -gt 0 && $qc_pw == 525 && $qc_ph == 700 ]] ||
    fail "the resized window (${qc_ww}x${qc_wh}) shows the picture at ${qc_pw}x${qc_ph}, from $qc_left"
wait_for "the toolbar in the letterboxed window" 20 matches "$ref/page2.png" "${r_toolbar[@]}"
# The undo and redo buttons' corner (187 264 53 28) is left out: the undo
# button was lit at the exit and is dimmed in the new run.
# shellcheck disable=SC2016 # eval expands the check anew at each try
wait_for "page 2 as it was at the exit" 5 \
    eval 'matches "$qc_tmp/before_exit.png" 0 0 240 264 0 0 && matches "$qc_tmp/before_exit.png" 0 264 187 28 0 0'

tap "${close_btn[@]}"
wait_for "the exit confirmation" 10 matches "$ref/exit.png" "${r_exit_dialog[@]}"
tap "${parent_lock[@]}"
# shellcheck disable=SC2016 # eval expands the check anew at each try
wait_for "the set-password dialog" 10 \
    eval 'matches "$ref/set_password.png" "${r_password_top[@]}" && matches "$ref/set_password.png" "${r_keypad[@]}"'
type_code
tap "${pad_ok[@]}"
type_code
tap "${pad_ok[@]}"
wait_for "the message that the lock is set" 10 matches "$ref/lock_set.png" "${r_message_box[@]}"
tap "${box_ok[@]}"
wait_for "the message gone" 10 matches "$ref/page2.png" "${r_above_strokes[@]}"

tap "${close_btn[@]}"
wait_for "the password dialog" 10 matches "$ref/enter_password.png" "${r_password_top[@]}"
# It closes by itself about 8 s after it opened.
wait_for "the password dialog to time out" 20 matches "$ref/page2.png" "${r_above_strokes[@]}"
tap "${close_btn[@]}"
wait_for "the password dialog again" 10 matches "$ref/enter_password.png" "${r_password_top[@]}"
type_code
tap "${pad_ok[@]}"
expect_exit_status 10 0
grep -qx 'passwordActive=4' "$settings" || fail "the settings do not hold an active lock"
# shellcheck disable=SC2016 # the dollars are the digest's own
grep -q '^pass="\$argon2id\$' "$settings" || fail "the stored code is not a digest"
! grep -q '1590' "$settings" || fail "the code is stored in the clear"

# ---------------------------------------------------------------------------
step "run 3: the question about the stored lock"
start_app
wait_for "the parent lock question" 20 matches "$ref/question.png" "${r_message_box[@]}"
tap "${answer_no[@]}"
# "No" asks for the code that removes the lock.
wait_for "the toolbar" 20 matches "$ref/page2.png" "${r_toolbar[@]}"
type_code
tap "${pad_ok[@]}"
sleep 1
tap "${box_ok_short[@]}"
wait_for "the message gone" 10 matches "$ref/page2.png" "${r_above_strokes[@]}"
tap "${close_btn[@]}"
wait_for "the exit confirmation (no lock in force)" 10 matches "$ref/exit.png" "${r_exit_dialog[@]}"
tap "${exit_ok[@]}"
expect_exit_status 10 0
grep -qx 'passwordActive=0' "$settings" || fail "the lock removed with the code is still active"
echo "the window acceptance passed"

#!/usr/bin/env bash
# The window is heard: with SDL's disk driver (SDL_AUDIODRIVER=disk, which
# writes what the device would play to a file in real time, and starts the
# file again at each open) a stroke's rub is in the file, the device is not
# opened at the start nor while nothing moves, and it closes a few seconds
# after the last sound. Without a device (ALSA asked for one that does not
# exist) the program says so in one line of its own, none of ALSA's, and
# draws on.
# Usage: window_sound.sh QUILLCASE QUILLCASE_HEADLESS
QUILLCASE=$1
QUILLCASE_HEADLESS=$2
source "$(dirname "$0")/window_lib.sh"

r_toolbar=(0 292 240 28)
r_canvas=(0 0 240 292)
heard=$qc_tmp/heard.raw

# The peak of the file's 32-bit float samples (mono, as the device was
# asked for), in thousandths of full scale.
peak_of() {
    od -An -v -tf4 "$1" | awk '{ for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
        END { printf "%d\n", m * 1000 }'
}
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }

new_home reference
ref=$qc_tmp/ref
mkdir -p "$ref"
printf 'wait 1600\nshot %s\n' "$ref/start.png" >"$ref/start.txt"
in_home "$QUILLCASE_HEADLESS" "$ref/start.txt" || fail "the reference run failed"

start_xvfb

step "the disk driver: nothing at the start"
new_home disk
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$heard
start_app
wait_for "the toolbar" 20 matches "$ref/start.png" "${r_toolbar[@]}"
sleep 1
[[ ! -e $heard ]] || fail "the device was opened before anything was heard ($(size_of "$heard") bytes)"

step "a stroke is heard"
drag 20 60 220 200 20
wait_for "the stroke" 10 differs "$ref/start.png" "${r_canvas[@]}" 150
end=$((SECONDS + 10))
until [[ -s $heard ]] && (($(peak_of "$heard") >= 20)); do
    ((SECONDS < end)) || fail "no stroke in what was heard (peak $(peak_of "$heard") thousandths)"
    sleep 0.2
done
peak=$(peak_of "$heard")
((peak < 900)) || fail "the stroke clipped: peak $peak thousandths"

step "the device closes after the silence, and stays closed while idle"
end=$((SECONDS + 15))
last=-1
while :; do
    size=$(size_of "$heard")
    ((size == last)) && break
    ((SECONDS < end)) || fail "the device was still open after 15 s of silence"
    last=$size
    sleep 1.5
done
sleep 2
(($(size_of "$heard") == last)) || fail "the device was opened again while nothing moved"
echo "heard $((last / 4)) samples, peak $peak thousandths, then the device closed"

step "the next stroke opens it again"
drag 220 60 20 200 20
end=$((SECONDS + 10))
until (($(size_of "$heard") > 0 && $(size_of "$heard") != last)) && (($(peak_of "$heard") >= 20)); do
    ((SECONDS < end)) || fail "the second stroke was not heard"
    sleep 0.2
done
kill -TERM "$qc_app_pid"
wait_exit 10
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

step "no device: one line of ours, none of ALSA's"
new_home none
export SDL_AUDIODRIVER=alsa AUDIODEV=qc-no-such-device
start_app
wait_for "the toolbar" 20 matches "$ref/start.png" "${r_toolbar[@]}"
drag 20 60 220 200 20
wait_for "the stroke" 10 differs "$ref/start.png" "${r_canvas[@]}" 150
tap 120 150
sleep 0.5
kill -TERM "$qc_app_pid"
wait_exit 10
unset SDL_AUDIODRIVER AUDIODEV
lines=$(grep -c "no sound device" "$qc_app_log" || true)
((lines == 1)) || fail "the missing device was reported $lines times"
! grep -q "ALSA lib" "$qc_app_log" || fail "ALSA's own lines reached standard error: $(grep -m 1 "ALSA lib" "$qc_app_log")"
echo "without a device: $(grep "no sound device" "$qc_app_log")"

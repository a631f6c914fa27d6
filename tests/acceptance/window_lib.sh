# shellcheck shell=bash
# Helpers for driving the real Quillcase window under Xvfb, sourced by the
# window acceptance and the fault cases (which also use its scratch folder,
# home folders and picture comparisons for headless runs). Input goes in only through X (xdotool: pointer moves, button
# presses, keys); what the program shows comes back only through
# screenshots (ImageMagick's import), cut down to the 240 x 320 display using
# the window's real scale and letterbox offset. Every wait polls for what it
# needs to see, with a time limit; nothing sleeps blindly.
#
# Sections: the scratch folder and clean-up; Xvfb; the program; the picture;
# input; waiting.
#
# The caller sets QUILLCASE (the desktop program) and, where references are
# made, QUILLCASE_HEADLESS.

set -euo pipefail

# ---------------------------------------------------------------------------
# The scratch folder and clean-up

qc_tmp=$(mktemp -d /tmp/qc-window-XXXXXX)
qc_xvfb_pid=
qc_app_pid=
qc_wid=
qc_home=
qc_mounts=()

qc_cleanup() {
    if [[ -n $qc_app_pid ]] && kill -0 "$qc_app_pid" 2>/dev/null; then
        kill -KILL "$qc_app_pid" 2>/dev/null || true
        wait "$qc_app_pid" 2>/dev/null || true
    fi
    if [[ -n $qc_xvfb_pid ]]; then
        kill -TERM "$qc_xvfb_pid" 2>/dev/null || true
        wait "$qc_xvfb_pid" 2>/dev/null || true
    fi
    # A read-only or mounted folder left by a case must not stop the clean-up.
    local m
    for m in "${qc_mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
    chmod -R u+w "$qc_tmp" 2>/dev/null || true
    rm -rf "$qc_tmp"
}
trap qc_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${qc_app_log:-} && -s $qc_app_log ]]; then
        echo "--- program output:" >&2
        tail -n 20 "$qc_app_log" >&2
    fi
    if [[ -f $qc_tmp/last.png && -n ${QC_KEEP_FAILED_SHOT:-} ]]; then
        cp "$qc_tmp/last.png" "$QC_KEEP_FAILED_SHOT"
        echo "--- last picture kept in $QC_KEEP_FAILED_SHOT" >&2
    fi
    exit 1
}

step() { echo "--- [${SECONDS}s] $*"; }

# ---------------------------------------------------------------------------
# Xvfb, on a display number of its own choosing, so tests run side by side.
# -noreset: by default the server starts over when its last client leaves,
# and a program that connects while it does can be left with a window the
# server no longer has (seen about once in forty starts on a loaded machine).

start_xvfb() {
    { command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; } ||
        fail "Xvfb, xdotool and ImageMagick are needed"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$qc_tmp/display" 2>"$qc_tmp/xvfb.log" &
    qc_xvfb_pid=$!
    local i
    for ((i = 0; i < 200; ++i)); do
        if [[ -s $qc_tmp/display ]]; then
            DISPLAY=":$(head -n 1 "$qc_tmp/display")"
            export DISPLAY
            return 0
        fi
        kill -0 "$qc_xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$qc_tmp/xvfb.log" >&2
    fail "Xvfb did not start"
}

# ---------------------------------------------------------------------------
# The program

# A fresh home folder, used by every run that follows until the next call.
new_home() {
    qc_home=$qc_tmp/home-$1
    mkdir -p "$qc_home"
}

# Runs a program with the home folder and nothing of the user's XDG folders.
# (env execs the program, so a background "in_home" would be a subshell;
# start_app spells the command out to get the program's own pid.)
qc_env() {
    qc_env_cmd=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME
                -u XDG_RUNTIME_DIR HOME="$qc_home")
}
in_home() {
    qc_env
    "${qc_env_cmd[@]}" "$@"
}

qc_runs=0
# The program's arguments for the runs that follow (such as --fullscreen).
qc_app_args=()
# start_app [OTHER_WINDOW]: starts the desktop program and waits for its
# window (one other than OTHER_WINDOW, when another copy already shows one).
start_app() {
    local other=${1:-}
    qc_runs=$((qc_runs + 1))
    qc_app_log=$qc_tmp/app-$qc_runs.log
    qc_env
    "${qc_env_cmd[@]}" "$QUILLCASE" "${qc_app_args[@]}" >"$qc_app_log" 2>&1 &
    qc_app_pid=$!
    qc_wid=
    # A loaded machine (the sanitizer build beside, two cores) can take a
    # while to map the window; the limit is generous, the poll quick.
    local end=$((SECONDS + 30))
    while ((SECONDS < end)); do
        qc_wid=$(xdotool search --onlyvisible --name '^Quillcase$' 2>/dev/null | grep -vx "${other:-none}" | head -n 1 || true)
        [[ -n $qc_wid ]] && break
        kill -0 "$qc_app_pid" 2>/dev/null || fail "the program ended before its window appeared"
        sleep 0.05
    done
    [[ -n $qc_wid ]] || fail "no window titled Quillcase within 30 s"
    read_geometry
}

# The window's place on the screen, and where the display sits inside it, as
# platform/window_placement.cpp places it: as large as fits, centred (the
# letterbox); more than 5% past the largest whole-number scale, each display
# pixel a block of qc_scale window pixels with qc_extra_w blended columns and
# qc_extra_h blended rows spread between the blocks. The picture is qc_pw x
# qc_ph window pixels.
read_geometry() {
    local info
    info=$(xwininfo -id "$qc_wid")
    qc_wx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    qc_wy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    qc_ww=$(sed -n 's/^ *Width: *//p' <<<"$info")
    qc_wh=$(sed -n 's/^ *Height: *//p' <<<"$info")
    local sx=$((qc_ww / 240)) sy=$((qc_wh / 320))
    qc_scale=$((sx < sy ? sx : sy))
    ((qc_scale >= 1)) || fail "the window (${qc_ww}x${qc_wh}) is smaller than the display"
    qc_extra_w=0 qc_extra_h=0
    if ((qc_ww * 100 > 105 * qc_scale * 240 && qc_wh * 100 > 105 * qc_scale * 320)); then
        local fw fh
        if ((qc_ww * 320 <= qc_wh * 240)); then
            fw=$qc_ww fh=$((qc_ww * 320 / 240))
        else
            fw=$((qc_wh * 240 / 320)) fh=$qc_wh
        fi
        qc_extra_w=$((fw - qc_scale * 240)) qc_extra_h=$((fh - qc_scale * 320))
    fi
    qc_pw=$((240 * qc_scale + qc_extra_w)) qc_ph=$((320 * qc_scale + qc_extra_h))
    qc_left=$(((qc_ww - qc_pw) / 2))
    qc_top=$(((qc_wh - qc_ph) / 2))
}

# Where the block of display column (row) $1 begins in the picture.
block_x() { echo $(($1 * qc_scale + $1 * qc_extra_w / 239)); }
block_y() { echo $(($1 * qc_scale + $1 * qc_extra_h / 319)); }

# Waits for the program to end by itself; its exit status in qc_status.
wait_exit() {
    local limit=$1 i
    for ((i = 0; i < limit * 20; ++i)); do
        if ! kill -0 "$qc_app_pid" 2>/dev/null; then
            qc_status=0
            wait "$qc_app_pid" || qc_status=$?
            qc_app_pid=
            return 0
        fi
        sleep 0.05
    done
    fail "the program did not end within $limit s"
}

expect_exit_status() {
    wait_exit "$1"
    [[ $qc_status -eq $2 ]] || fail "the program ended with status $qc_status, expected $2"
}

# ---------------------------------------------------------------------------
# The picture

# The display as the window shows it, 240 x 320: the first window pixel of
# each block (never a blended one).
capture() {
    local out=$1
    import -window "$qc_wid" "$qc_tmp/raw.png" 2>/dev/null || return 1
    if ((qc_extra_w == 0 && qc_extra_h == 0)); then
        convert "$qc_tmp/raw.png" -crop "${qc_pw}x${qc_ph}+${qc_left}+${qc_top}" +repage -sample 240x320 "$out"
        return
    fi
    convert "$qc_tmp/raw.png" -crop "${qc_pw}x${qc_ph}+${qc_left}+${qc_top}" +repage -depth 8 ppm:- |
        python3 -c '
import sys
n, ew, eh = (int(v) for v in sys.argv[1:4])
data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
width = int(fields[1])
pixels = data[at + 1:]
rows = []
for y in range(320):
    line = pixels[(y * n + y * eh // 319) * width * 3:]
    rows.append(b"".join(line[(x * n + x * ew // 239) * 3:(x * n + x * ew // 239) * 3 + 3] for x in range(240)))
sys.stdout.buffer.write(b"P6\n240 320\n255\n" + b"".join(rows))
' "$qc_scale" "$qc_extra_w" "$qc_extra_h" | convert ppm:- "$out"
}

# The number of pixels that differ between two pictures in the rectangle
# X Y W H. The window widens 16-bit colours by repeating their top bits and
# a headless screenshot by zero bits, so colours within 4% count as equal.
differing() {
    local a=$1 b=$2 x=$3 y=$4 w=$5 h=$6 fuzz=${7:-4%} out
    out=$(compare -metric AE -fuzz "$fuzz" "${a}[${w}x${h}+${x}+${y}]" "${b}[${w}x${h}+${x}+${y}]" null: 2>&1 || true)
    [[ $out =~ ^[0-9]+$ ]] || { echo "compare failed: $out" >&2; echo 999999; return; }
    echo "$out"
}

# ---------------------------------------------------------------------------
# Input, at display pixels: the centre of the window pixels that show (x, y).

root_x() { echo $((qc_wx + qc_left + $(block_x "$1") + qc_scale / 2)); }
root_y() { echo $((qc_wy + qc_top + $(block_y "$1") + qc_scale / 2)); }

# A tap, then a pause as a person makes between taps, so the next one does
# not fall into the press feedback of this one.
tap() {
    xdotool mousemove "$(root_x "$1")" "$(root_y "$2")" mousedown 1 sleep 0.06 mouseup 1 sleep 0.25
}

# A stroke from (x0, y0) to (x1, y1) through n moves.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 n=$5 i
    local -a args=(mousemove "$(root_x "$x0")" "$(root_y "$y0")" mousedown 1)
    for ((i = 1; i <= n; ++i)); do
        args+=(sleep 0.02 mousemove "$(root_x $((x0 + (x1 - x0) * i / n)))" "$(root_y $((y0 + (y1 - y0) * i / n)))")
    done
    args+=(sleep 0.05 mouseup 1 sleep 0.2)
    xdotool "${args[@]}"
}

key() {
    xdotool windowfocus --sync "$qc_wid" 2>/dev/null || true
    xdotool key --delay 60 "$1"
    sleep 0.1
}

# ---------------------------------------------------------------------------
# Waiting for what the window shows

# wait_for WHAT LIMIT_S COMMAND...: captures the display into $qc_tmp/last.png
# and runs COMMAND until it succeeds, for at most LIMIT_S seconds.
wait_for() {
    local what=$1 limit=$2
    shift 2
    local end=$((SECONDS + limit))
    while :; do
        kill -0 "$qc_app_pid" 2>/dev/null || fail "the program ended while waiting for $what"
        if capture "$qc_tmp/last.png" && "$@"; then
            return 0
        fi
        ((SECONDS < end)) || fail "$what did not appear within $limit s"
        sleep 0.1
    done
}

# poll_for LIMIT_S COMMAND...: as wait_for, but false when time runs out.
poll_for() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while :; do
        kill -0 "$qc_app_pid" 2>/dev/null || fail "the program ended unexpectedly"
        if capture "$qc_tmp/last.png" && "$@"; then
            return 0
        fi
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# tap_showing X Y WHAT COMMAND...: a tap that must lead to what COMMAND
# checks. A tap that lands in the press feedback of the one before is
# dropped by the program, as on the device; a person then taps again, and so
# does this, once.
tap_showing() {
    local x=$1 y=$2 what=$3
    shift 3
    tap "$x" "$y"
    poll_for 3 "$@" && return 0
    echo "(tapping again for $what)"
    tap "$x" "$y"
    wait_for "$what" 10 "$@"
}

# Conditions for wait_for, on the last capture.
# matches REF X Y W H [MAX [FUZZ]]: at most MAX (default 0) pixels differ
# from REF, colours within FUZZ (default 4%) counting as equal.
matches() {
    local ref=$1 max=${6:-0}
    (($(differing "$ref" "$qc_tmp/last.png" "$2" "$3" "$4" "$5" "${7:-4%}") <= max))
}
# differs REF X Y W H MIN: at least MIN pixels differ from REF.
differs() {
    (($(differing "$1" "$qc_tmp/last.png" "$2" "$3" "$4" "$5") >= $6))
}

# Scenario lines that set the parent lock to 1590 (typed twice, kept with
# "Yes") and then close the program with it; run right after the start-up
# picture.
lock_1590_lines() {
    printf 'tap 232 307\nwait 400\ntap 56 222\nwait 400\n'
    printf 'tap %s\nwait 150\n' "48 124" "64 140" "80 156" "64 172"
    printf 'tap 194 207\nwait 400\n'
    # The same code once more.
    printf 'tap %s\nwait 150\n' "48 124" "64 140" "80 156" "64 172"
    printf 'tap 194 207\nwait 400\ntap 119 208\nwait 400\n'
    # The lock is set; the code dialog closes the program.
    printf 'tap 232 307\nwait 400\n'
    printf 'tap %s\nwait 150\n' "48 124" "64 140" "80 156" "64 172"
    printf 'tap 194 207\nexpect-exit 5000\n'
}

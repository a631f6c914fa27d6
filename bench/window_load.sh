#!/usr/bin/env bash
# The real window under Xvfb, measured from the kernel's own counters: idle
# CPU with a pencil and with the eraser selected, wake-ups a second, CPU while
# drawing at 100 moves a second, and peak resident memory. Run by hand:
#
#     bench/window_load.sh build/release/quillcase [IDLE_SECONDS]
#
# CPU is the scheduler's run time of every thread (/proc/PID/task/*/schedstat,
# nanoseconds), not tick counts; wake-ups are the voluntary and involuntary
# context switches of every thread (/proc/PID/task/*/status). Xvfb and
# xdotool are needed. The drawing is measured three times, and then once
# more on bench_window_floor beside the program (QC_WINDOW_FLOOR names
# another), the least any program on SDL's window surface costs at one
# picture a refresh: the yardstick of the drawing figure in the same run.
#
# With QC_WINDOW_SOUND=1 the drawing is measured again through SDL's disk
# audio driver (the samples go to a file, so no card is needed): the program
# with its sound on and with --mute, turn about, and the floor with and
# without a silent device of the program's buffer, which is what SDL's own
# audio thread costs whatever is played.

set -euo pipefail

program=$(realpath "${1:?usage: window_load.sh QUILLCASE [IDLE_SECONDS]}")
idle_seconds=${2:-30}
draw_seconds=10

tmp=$(mktemp -d /tmp/qc-load-XXXXXX)
xvfb_pid=
app_pid=
cleanup() {
    if [[ -n $app_pid ]]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 200; ++i)); do
    [[ -s $tmp/display ]] && break
    sleep 0.05
done
[[ -s $tmp/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$tmp/display")"
export DISPLAY

# start_app PROGRAM WINDOW_NAME [ARGUMENT...]: starts PROGRAM with a fresh
# home and the variables in app_env, and waits for its window; sets app_pid,
# wid and started (the wall clock in nanoseconds just before the exec).
app_env=()
start_app() {
    local program=$1 name=$2
    shift 2
    rm -rf "${tmp:?}/home"
    mkdir -p "$tmp/home"
    started=$(date +%s%N)
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
        HOME="$tmp/home" "${app_env[@]}" "$program" "$@" >"$tmp/app.log" 2>&1 &
    app_pid=$!
    wid=
    for ((i = 0; i < 600; ++i)); do
        wid=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
        [[ -n $wid ]] && break
        sleep 0.05
    done
    [[ -n $wid ]] || { echo "no window" >&2; cat "$tmp/app.log" >&2; exit 1; }
}
stop_app() {
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

# The window's place and scale, and the root coordinates of a display pixel.
place_window() {
    local info
    info=$(xwininfo -id "$wid")
    wx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    wy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    ww=$(sed -n 's/^ *Width: *//p' <<<"$info")
    wh=$(sed -n 's/^ *Height: *//p' <<<"$info")
    scale=$((ww / 240 < wh / 320 ? ww / 240 : wh / 320))
    left=$(((ww - 240 * scale) / 2))
    top=$(((wh - 320 * scale) / 2))
}
root_x() { echo $((wx + left + $1 * scale + scale / 2)); }
root_y() { echo $((wy + top + $1 * scale + scale / 2)); }

# Run time in nanoseconds and context switches of every thread, summed in the
# shell's 64-bit arithmetic: awk's printf "%d" (mawk, Debian's default) stops
# at 2^31 - 1, which is 2.15 s of CPU. A thread that ends meanwhile is left out.
cpu_ns() {
    local sum=0 run file
    for file in /proc/"$app_pid"/task/*/schedstat; do
        read -r run _ 2>/dev/null <"$file" || continue
        sum=$((sum + run))
    done
    echo "$sum"
}
switches() {
    local sum=0 file name value
    for file in /proc/"$app_pid"/task/*/status; do
        while read -r name value _; do
            case $name in
            voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) sum=$((sum + value)) ;;
            esac
        done 2>/dev/null <"$file" || continue
    done
    echo "$sum"
}
# measure SECONDS [COMMAND...]: prints "cpu% wakeups/s" over the interval.
measure() {
    local seconds=$1
    shift
    local c0 s0 t0 c1 s1 t1
    c0=$(cpu_ns) s0=$(switches) t0=$(date +%s%N)
    if (($# > 0)); then "$@"; else sleep "$seconds"; fi
    c1=$(cpu_ns) s1=$(switches) t1=$(date +%s%N)
    awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) \
        'BEGIN { printf "%.3f%% %.1f\n", 100 * c / t, s / (t / 1e9) }'
}

# A stroke back and forth across the page, 100 moves a second.
draw() {
    local moves=$((draw_seconds * 100)) i x y
    local -a args=(mousemove "$(root_x 20)" "$(root_y 40)" mousedown 1)
    for ((i = 0; i < moves; ++i)); do
        x=$((20 + (i * 7) % 200))
        y=$((40 + (i * 3) % 220))
        args+=(sleep 0.01 mousemove "$(root_x "$x")" "$(root_y "$y")")
    done
    args+=(mouseup 1)
    xdotool "${args[@]}"
}

# draw_runs: three drawing measurements; prints "median low high
# wake-ups-of-the-median".
draw_runs() {
    local -a runs=()
    local cpu wake
    for _ in 1 2 3; do
        read -r cpu wake < <(measure "$draw_seconds" draw)
        runs+=("${cpu%\%} $wake")
        sleep 1
    done
    printf '%s\n' "${runs[@]}" | sort -n | awk '{ c[NR] = $1; w[NR] = $2 } END { printf "%.3f%% %.3f%% %.3f%% %.1f\n", c[2], c[1], c[3], w[2] }'
}

# startup_cpu: the CPU seconds from the exec to startup_seconds after it
# (the title picture, its second, the toolbar sliding in, then rest).
startup_seconds=6
startup_cpu() {
    local left=$((started + startup_seconds * 1000000000 - $(date +%s%N)))
    ((left > 0)) && sleep "$(awk -v n="$left" 'BEGIN { printf "%.3f", n / 1e9 }')"
    awk -v c="$(cpu_ns)" 'BEGIN { printf "%.3f", c / 1e9 }'
}

sound_rows=()
start_app "$program" Quillcase
place_window
startup=$(startup_cpu) # also start-up done, first autosave of settings behind us
read -r idle_pencil wake_pencil < <(measure "$idle_seconds")
xdotool mousemove "$(root_x 186)" "$(root_y 304)" click 1
sleep 1
read -r idle_eraser wake_eraser < <(measure "$idle_seconds")
xdotool mousemove "$(root_x 46)" "$(root_y 310)" click 1 # back to the first pencil
sleep 1
read -r drawing drawing_low drawing_high wake_drawing < <(draw_runs)
hwm=$(awk '/^VmHWM:/ { print $2 }' /proc/"$app_pid"/status)
stop_app

# The yardstick in the same run: SDL's own least cost of a picture a refresh.
floor=${QC_WINDOW_FLOOR:-$(dirname "$program")/bench/bench_window_floor}
if [[ -x $floor ]]; then
    start_app "$floor" "Quillcase window floor"
    place_window
    floor_startup=$(startup_cpu)
    read -r floor_drawing floor_low floor_high floor_wake < <(draw_runs)
    stop_app
fi

# The sound's cost: each pair measured turn about, so that both see the same
# load; every figure is the median of three.
if [[ ${QC_WINDOW_SOUND:-0} == 1 ]]; then
    app_env=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw")
    for _ in 1 2; do
        start_app "$program" Quillcase --mute
        place_window
        sleep 3
        read -r muted _ _ muted_wake < <(draw_runs)
        stop_app
        start_app "$program" Quillcase
        place_window
        sleep 3
        read -r heard _ _ heard_wake < <(draw_runs)
        stop_app
        sound_rows+=("$(printf '| drawing, --mute / sound on (disk driver) | %s / %s of a core, %s / %s wake-ups a second: %s |' \
            "$muted" "$heard" "$muted_wake" "$heard_wake" \
            "$(awk -v a="${heard%\%}" -v b="${muted%\%}" 'BEGIN { printf "%.2fx", a / b }')")")
        if [[ -x $floor ]]; then
            start_app "$floor" "Quillcase window floor"
            place_window
            read -r quiet _ _ _ < <(draw_runs)
            stop_app
            start_app "$floor" "Quillcase window floor" --sound
            place_window
            read -r loud _ _ loud_wake < <(draw_runs)
            stop_app
            sound_rows+=("$(printf '| bench_window_floor, no device / a silent device | %s / %s of a core, %s wake-ups a second: %s |' \
                "$quiet" "$loud" "$loud_wake" \
                "$(awk -v a="${loud%\%}" -v b="${quiet%\%}" 'BEGIN { printf "%.2fx", a / b }')")")
        fi
    done
    app_env=()
fi

printf '| measure | figure |\n|---|---|\n'
printf '| window scale | %d |\n' "$scale"
printf '| CPU from the exec to %d s later | %s s |\n' "$startup_seconds" "$startup"
if [[ -n ${floor_startup:-} ]]; then
    printf '| CPU from the exec to %d s later, bench_window_floor | %s s |\n' "$startup_seconds" "$floor_startup"
fi
printf '| idle CPU, pencil selected (%d s) | %s of a core |\n' "$idle_seconds" "$idle_pencil"
printf '| wake-ups a second, pencil selected | %s |\n' "$wake_pencil"
printf '| idle CPU, eraser selected (%d s) | %s of a core |\n' "$idle_seconds" "$idle_eraser"
printf '| wake-ups a second, eraser selected | %s |\n' "$wake_eraser"
printf '| CPU while drawing, 100 moves a second (median of three %d s runs) | %s of a core (%s to %s) |\n' \
    "$draw_seconds" "$drawing" "$drawing_low" "$drawing_high"
printf '| wake-ups a second while drawing | %s |\n' "$wake_drawing"
if [[ -n ${floor_drawing:-} ]]; then
    printf '| the same drawing on bench_window_floor (SDL alone, one upload a refresh) | %s of a core (%s to %s) |\n' \
        "$floor_drawing" "$floor_low" "$floor_high"
    printf '| wake-ups a second, bench_window_floor | %s |\n' "$floor_wake"
    printf '| drawing against the floor | %s |\n' \
        "$(awk -v a="${drawing%\%}" -v b="${floor_drawing%\%}" 'BEGIN { printf "%.2fx", a / b }')"
fi
if ((${#sound_rows[@]} > 0)); then printf '%s\n' "${sound_rows[@]}"; fi
printf '| peak resident memory (VmHWM) | %s MB |\n' "$(awk -v k="$hwm" 'BEGIN { printf "%.1f", k / 1024 }')"

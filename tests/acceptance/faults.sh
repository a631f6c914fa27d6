#!/usr/bin/env bash
# Faults of the machine and of the program's files, one case per run; in
# each, no drawing is lost and the program stays usable. The cases (the
# table is the list in tests/acceptance.cmake):
#
#   readonly_data       the data folder cannot be written: at exit the child
#                       is asked, "No" keeps the drawing on screen; once the
#                       folder is writable again the pages are saved (window)
#   full_disk           the same with a full disk (a small tmpfs; root only)
#   readonly_documents  the picture cannot be saved: a message, the drawing
#                       kept, the pages written at exit
#   settings_*          a damaged settings file: the program starts as on a
#                       first run, draws, exits and writes sound settings
#                       (a file it cannot read at all, too large or a
#                       folder, it leaves as it is and says so)
#   page_*              a damaged page file: a white page, the file left as
#                       it is unless the page is drawn on, then replaced
#   sigterm             SIGTERM in the middle of a session (window): the
#                       pages drawn are on disk
#   sigterm_in_dialog   the same while a message box waits for an answer
#   sigkill_writes      SIGKILL at random moments while the pages are being
#                       written, many times: each page file is the old or
#                       the new one, whole
#   sigkill_autosave    a stroke, then the end as if killed (the scenario's
#                       last line) 1.5 s and 2.5 s later, a real SIGKILL
#                       of a run that goes on drawing, and a 7 s stroke cut
#                       off: what autosave wrote is on disk, whole
#   second_copy         a second copy while one runs (window): it asks the
#                       first to come forward and ends without a window,
#                       changing no file; the first goes on. Where nobody
#                       answers (the lock file held by another process) it
#                       says so over the title picture and ends
#   signals_at_lock_question  SIGTERM, SIGINT and SIGHUP while the start-up
#                       question about the parent lock waits (a logout or
#                       a shutdown at that moment): each ends the program
#                       cleanly, with status 0 and the lock kept (window)
#   forgotten_code      a locked program ended from outside keeps the
#                       drawing; deleting the "pass" and "passwordActive"
#                       lines of the settings file removes the lock (window)
#   home_not_utf8       a home folder whose name is no UTF-8: pages and
#                       pictures are saved and read back all the same
#   leftover_temporaries  the temporary files of cut-off writes in the
#                       data, settings and documents folders are removed
#                       at the next start, and nothing else
#   open_bad_pictures   a documents folder full of things that are not a
#                       picture to open (FIFOs, sockets, device links, a
#                       huge file, damaged and other-sized bitmaps), all
#                       newer than the one picture there: the open picture
#                       dialog comes up at once, offers that picture alone,
#                       puts it onto the page and changes none of the rest
#   special_*           a FIFO, folder, socket or device link where a page,
#                       the settings or user-dirs.dirs belong: the program
#                       starts at once and SIGTERM still ends it (window)
#
# Exit status 0 passed, 1 failed, 77 skipped (with the reason).
# Usage: faults.sh CASE QUILLCASE QUILLCASE_HEADLESS
case_name=$1
QUILLCASE=$2
QUILLCASE_HEADLESS=$3
source "$(dirname "$0")/window_lib.sh"

# page_differing A B [FUZZ]: the differing pixels of the canvas (0 0 240 292)
# outside the undo and redo buttons' corner (187 264 53 28). A run that drew
# shows the undo button lit, the next run shows it dimmed, and the page is
# the same.
page_differing() {
    echo $(($(differing "$1" "$2" 0 0 240 264 "${3:-4%}") + $(differing "$1" "$2" 0 264 187 28 "${3:-4%}")))
}

skip() {
    echo "SKIPPED: $*"
    exit 77
}

# ---------------------------------------------------------------------------
# Headless runs and their pieces

# scenario NAME: runs the script on standard input in the current home
# folder; its exit status in qc_status, its output in $qc_tmp/NAME.log.
scenario() {
    cat >"$qc_tmp/$1.txt"
    qc_status=0
    in_home "$QUILLCASE_HEADLESS" "$qc_tmp/$1.txt" >"$qc_tmp/$1.log" 2>&1 || qc_status=$?
}
expect_scenario() {
    scenario "$1"
    [[ $qc_status -eq 0 ]] || { cat "$qc_tmp/$1.log" >&2; fail "scenario $1 ended with status $qc_status"; }
}

start_lines() { echo "wait 1600"; }
# A stroke on the current page, in the band below every dialog.
stroke_lines() { printf 'drag %s 20\nwait 100\n' "$1"; }
exit_lines() { printf 'tap-widget close\nwait 400\ntap 204 222\nexpect-exit 5000\n'; }

data_folder() { echo "$qc_home/.local/share/Orvanta/Quillcase"; }
page_file() { echo "$(data_folder)/Quillcase_240x320_$1.bmp"; }
settings_file() { echo "$qc_home/.config/Orvanta/Quillcase.conf"; }

is_page_bitmap() {
    [[ -f $1 && $(stat -c %s "$1") -eq 230454 &&
       $(identify -format '%m %wx%h' "$1" 2>/dev/null) =~ ^BMP[0-9]?\ 240x320$ ]]
}

# Every file below the home folder with its checksum: what "no file changed"
# is checked against.
files_state() {
    (cd "$qc_home" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}

# The picture of a first start (white page 1, default toolbar), made once in
# a home folder of its own.
clean_start_picture() {
    local saved_home=$qc_home
    new_home clean
    { start_lines; echo "shot $qc_tmp/clean_start.png"; } | expect_scenario clean_start
    qc_home=$saved_home
}

# The folder made unwritable, even for root: a read-only bind mount when
# root, else its write permission taken away.
make_readonly() {
    local folder=$1
    if [[ $(id -u) -eq 0 ]]; then
        mount --bind "$folder" "$folder" 2>/dev/null || skip "cannot bind-mount $folder (no mount rights here)"
        qc_mounts+=("$folder")
        mount -o remount,ro,bind "$folder" || fail "cannot make $folder read-only"
    else
        chmod a-w "$folder"
    fi
    ! touch "$folder/.probe" 2>/dev/null || skip "$folder stays writable"
}
make_writable() {
    local folder=$1
    if [[ $(id -u) -eq 0 ]]; then
        mount -o remount,rw,bind "$folder"
    else
        chmod u+w "$folder"
    fi
}

# ---------------------------------------------------------------------------
# Pages that cannot be written at exit (read-only folder, full disk)

# unwritable_pages BREAK MEND: page 1 is saved once; BREAK makes its folder
# unwritable. Headless: drawing again and exiting asks about page 1, "No"
# keeps the program and the drawing, "Yes" ends it with the old file whole.
# Window: "No", then MEND, then exit: the new drawing is saved.
unwritable_pages() {
    local break_it=$1 mend_it=$2
    new_home user
    { start_lines; stroke_lines "20 262 220 282"; exit_lines; } | expect_scenario first
    local old_page
    old_page=$(sha256sum <"$(page_file 1)")
    "$break_it"

    {
        start_lines
        stroke_lines "20 282 220 262"
        echo "shot $qc_tmp/drawn.png"
        printf 'tap-widget close\nwait 400\ntap 204 222\nwait 800\n'
        echo "shot $qc_tmp/question.png"
        printf 'tap 152 196\nwait 400\n'
        echo "shot $qc_tmp/kept.png"
        printf 'tap-widget close\nwait 400\ntap 204 222\nwait 800\ntap 89 196\nexpect-exit 5000\n'
    } | expect_scenario unwritable
    grep -q "page 1 was not saved" "$qc_tmp/unwritable.log" || fail "the failed page was not reported"
    grep -m 1 "page 1 was not saved" "$qc_tmp/unwritable.log"
    (($(differing "$qc_tmp/clean_start.png" "$qc_tmp/question.png" 40 100 160 120 0) > 500)) ||
        fail "no question appeared when page 1 could not be saved"
    (($(page_differing "$qc_tmp/drawn.png" "$qc_tmp/kept.png" 0) == 0)) ||
        fail "after \"No\" the drawing is not shown as it was"
    [[ $(sha256sum <"$(page_file 1)") == "$old_page" ]] || fail "the old page file was changed"
    [[ -z $(find "$(data_folder)" -name '*.bmp.*') ]] || fail "a temporary file was left behind"

    step "the same in a real window, and the folder mended before the second try"
    start_xvfb
    start_app
    wait_for "the toolbar" 20 matches "$qc_tmp/clean_start.png" 0 292 240 28
    cp "$qc_tmp/last.png" "$qc_tmp/window_before.png"
    drag 20 282 220 262 20
    wait_for "the stroke" 10 differs "$qc_tmp/window_before.png" 0 250 240 40 20
    capture "$qc_tmp/window_drawn.png"
    tap 232 307
    wait_for "the exit confirmation" 10 differs "$qc_tmp/window_drawn.png" 10 56 220 180 2000
    tap 204 222
    wait_for "the question about page 1" 10 matches "$qc_tmp/question.png" 40 100 160 120
    tap 152 196
    wait_for "the drawing, kept" 10 matches "$qc_tmp/window_drawn.png" 0 0 240 292 0 0
    "$mend_it"
    tap 232 307
    wait_for "the exit confirmation" 10 differs "$qc_tmp/window_drawn.png" 10 56 220 180 2000
    tap 204 222
    expect_exit_status 10 0
    is_page_bitmap "$(page_file 1)" || fail "page 1 was not saved once it could be"
    { start_lines; echo "shot $qc_tmp/reloaded.png"; } | expect_scenario reloaded
    (($(page_differing "$qc_tmp/window_drawn.png" "$qc_tmp/reloaded.png") == 0)) ||
        fail "the saved page is not the drawing the window showed"
}

break_data_readonly() { make_readonly "$(data_folder)"; }
mend_data_readonly() { make_writable "$(data_folder)"; }

break_disk_full() {
    # Fill the disk to the last byte; the settings file lives there too.
    qc_old_settings=$(sha256sum <"$(settings_file)")
    dd if=/dev/zero of="$qc_home/filler" bs=64k >/dev/null 2>&1 || true
    dd if=/dev/zero of="$qc_home/filler2" bs=1 >/dev/null 2>&1 || true
}
mend_disk_full() {
    [[ $(sha256sum <"$(settings_file)") == "$qc_old_settings" ]] || fail "the settings file was damaged on the full disk"
    rm -f "$qc_home/filler" "$qc_home/filler2"
}

case_readonly_data() {
    clean_start_picture
    unwritable_pages break_data_readonly mend_data_readonly
}

case_full_disk() {
    [[ $(id -u) -eq 0 ]] || skip "a full disk needs a tmpfs, which only root can mount"
    clean_start_picture
    new_home user
    mount -t tmpfs -o size=1m,mode=0755 tmpfs "$qc_home" 2>/dev/null || skip "cannot mount a tmpfs here"
    qc_mounts+=("$qc_home")
    # unwritable_pages makes the same home again; it is the mount point.
    unwritable_pages break_disk_full mend_disk_full
}

# ---------------------------------------------------------------------------
# The picture cannot be saved

case_readonly_documents() {
    clean_start_picture
    new_home user
    mkdir -p "$qc_home/Documents"
    make_readonly "$qc_home/Documents"
    {
        start_lines
        stroke_lines "20 262 220 282"
        echo "shot $qc_tmp/drawn.png"
        printf 'tap-widget save\nwait 400\ntap 212 232\nwait 800\n'
        echo "shot $qc_tmp/message.png"
        printf 'tap 119 196\nwait 400\n'
        echo "shot $qc_tmp/kept.png"
        exit_lines
    } | expect_scenario save
    grep -q "the picture was not saved" "$qc_tmp/save.log" || fail "the failed picture was not reported"
    grep -m 1 "the picture was not saved" "$qc_tmp/save.log"
    (($(differing "$qc_tmp/clean_start.png" "$qc_tmp/message.png" 56 112 128 96 0) > 500)) ||
        fail "no message appeared when the picture could not be saved"
    (($(differing "$qc_tmp/drawn.png" "$qc_tmp/kept.png" 0 0 240 320 0) == 0)) || fail "the drawing was not kept"
    [[ -z $(ls -A "$qc_home/Documents") ]] || fail "something was written into the read-only folder"
    is_page_bitmap "$(page_file 1)" || fail "page 1 was not written at exit"
}

# A home folder whose name is not UTF-8 (a byte 0xFF in it): the page drawn
# is saved at exit and shown again at the next start, and a picture is saved
# into the documents folder under it.
case_home_not_utf8() {
    new_home $'user-\xff'
    mkdir -p "$qc_home/Documents"
    {
        start_lines
        stroke_lines "20 262 220 282"
        echo "shot $qc_tmp/drawn.png"
        printf 'tap-widget save\nwait 400\ntap 212 232\nwait 800\n'
        exit_lines
    } | expect_scenario draw
    is_page_bitmap "$(page_file 1)" || fail "page 1 was not written under the home folder"
    [[ -s $qc_home/Documents/QUILLCASE1.BMP ]] || fail "the picture was not saved under the home folder"
    { start_lines; echo "shot $qc_tmp/again.png"; } | expect_scenario again
    (($(page_differing "$qc_tmp/drawn.png" "$qc_tmp/again.png" 0) == 0)) ||
        fail "the page does not come back at the next start"
}

# Temporary files of writes that a kill cut off, in every folder the program
# writes (data, settings, documents): an earlier program's are removed at
# the next start; everything else stays.
case_leftover_temporaries() {
    new_home user
    local data settings documents
    data=$(data_folder)
    settings=$(dirname "$(settings_file)")
    documents=$qc_home/Documents
    mkdir -p "$data" "$settings" "$documents"
    local -a gone=("$data/.Quillcase_240x320_1.bmp.quillcase-tmp.a1b2c3"
                   "$data/Quillcase_240x320_2.bmp.Zz9Yy8"
                   "$settings/.Quillcase.conf.quillcase-tmp.QwErTy"
                   "$documents/.SUN.BMP.quillcase-tmp.000000")
    local -a kept=("$documents/SUN.BMP.quillcase-tmp.000000" "$documents/.SUN.BMP.abcdef"
                   "$documents/notes.quillcase-tmp" "$settings/other.conf.XXXXXX")
    local f
    for f in "${gone[@]}" "${kept[@]}"; do
        echo half >"$f"
        touch -d '2 hours ago' "$f"
    done
    { start_lines; echo "shot $qc_tmp/started.png"; } | expect_scenario start
    for f in "${gone[@]}"; do [[ ! -e $f ]] || fail "left behind: $f"; done
    for f in "${kept[@]}"; do [[ -e $f ]] || fail "removed, but not the program's: $f"; done
}

# ---------------------------------------------------------------------------
# Damaged settings files

# damaged_settings WRITER: WRITER puts a damaged settings file in place. The
# program must start as on a first run (the same picture), take a stroke,
# end through the exit confirmation and leave sound settings behind.
damaged_settings() {
    clean_start_picture
    new_home user
    mkdir -p "$(dirname "$(settings_file)")"
    "$1" "$(settings_file)"
    local damaged=none
    [[ -f $(settings_file) ]] && damaged=$(sha256sum <"$(settings_file)")
    {
        start_lines
        echo "shot $qc_tmp/start.png"
        stroke_lines "20 262 220 282"
        exit_lines
    } | expect_scenario damaged
    (($(differing "$qc_tmp/clean_start.png" "$qc_tmp/start.png" 0 0 240 320 0) == 0)) ||
        fail "the program did not start as on a first run"
    is_page_bitmap "$(page_file 1)" || fail "the stroke was not saved"
    # Either the file was replaced by sound settings, or (what cannot be read
    # is not overwritten) it is as it was and the failed save was reported.
    if [[ -f $(settings_file) && $(sha256sum <"$(settings_file)") != "$damaged" ]]; then
        { grep -qx 'page=0' "$(settings_file)" && grep -qx 'passwordActive=0' "$(settings_file)"; } ||
            fail "the settings written at exit are not the defaults: $(head -c 300 "$(settings_file)")"
    else
        grep -qi "settings" "$qc_tmp/damaged.log" || fail "the settings were not saved and nothing said so"
        echo "the damaged settings file was left as it was: $(grep -i settings "$qc_tmp/damaged.log" | head -n 1)"
    fi
    # The next run reads what this one wrote and starts the same way.
    { start_lines; echo "shot $qc_tmp/again.png"; exit_lines; } | expect_scenario again
    (($(differing "$qc_tmp/start.png" "$qc_tmp/again.png" 0 292 240 28 0) == 0)) ||
        fail "the settings written at exit did not start the next run the same way"
}

write_garbage() { head -c 4096 /dev/urandom >"$1"; printf '\0\377[General\npage=' >>"$1"; }
write_empty() { : >"$1"; }
# The file a first run leaves, cut off in the middle of a line.
write_truncated() {
    local saved_home=$qc_home
    new_home sound
    { start_lines; exit_lines; } | expect_scenario sound
    local size
    size=$(stat -c %s "$(settings_file)")
    head -c $((size * 6 / 10)) "$(settings_file)" >"$1"
    qc_home=$saved_home
}
write_out_of_range() {
    cat >"$1" <<'EOF'
[General]
page=99
pensize=-5
pressure=2147483648
activePencil=42
activeEraser=7
paper=1000
color0="red"
canvcolor0=999999999999
color1=0x00FF00
boxcol77=5
passwordActive=4
pass="not a digest"
EOF
}
write_huge() { { echo '[General]'; head -c 3000000 /dev/zero | tr '\0' 'x'; echo; } >"$1"; }
write_folder() { mkdir -p "$1"; }

case_settings_garbage() { damaged_settings write_garbage; }
case_settings_empty() { damaged_settings write_empty; }
case_settings_truncated() { damaged_settings write_truncated; }
case_settings_out_of_range() { damaged_settings write_out_of_range; }
case_settings_huge() { damaged_settings write_huge; }
case_settings_folder() { damaged_settings write_folder; }

# ---------------------------------------------------------------------------
# Damaged page files

# damaged_page WRITER: page 1's file is damaged by WRITER. A run that does
# not draw shows a white page and leaves the file alone; a run that draws on
# page 1 replaces it with a sound page.
damaged_page() {
    clean_start_picture
    new_home user
    mkdir -p "$(data_folder)"
    "$1" "$(page_file 1)"
    local before
    before=$(sha256sum <"$(page_file 1)")
    { start_lines; echo "shot $qc_tmp/start.png"; exit_lines; } | expect_scenario untouched
    (($(differing "$qc_tmp/clean_start.png" "$qc_tmp/start.png" 0 0 240 320 0) == 0)) ||
        fail "the damaged page is not shown as a white page"
    [[ $(sha256sum <"$(page_file 1)") == "$before" ]] || fail "the damaged file was changed although page 1 was not"
    { start_lines; stroke_lines "20 262 220 282"; echo "shot $qc_tmp/drawn.png"; exit_lines; } |
        expect_scenario drawn
    is_page_bitmap "$(page_file 1)" || fail "the drawn page did not replace the damaged file"
    { start_lines; echo "shot $qc_tmp/reloaded.png"; } | expect_scenario reloaded
    (($(page_differing "$qc_tmp/drawn.png" "$qc_tmp/reloaded.png" 0) == 0)) ||
        fail "the replaced page does not come back as drawn"
}

# A sound page file of the program's own, to damage.
sound_page() {
    local saved_home=$qc_home
    new_home sound
    { start_lines; stroke_lines "20 100 220 120"; exit_lines; } | expect_scenario sound
    cp "$(page_file 1)" "$1"
    qc_home=$saved_home
}
write_page_truncated() { sound_page "$1.full"; head -c 100000 "$1.full" >"$1"; rm "$1.full"; }
write_page_header_only() { sound_page "$1.full"; head -c 54 "$1.full" >"$1"; rm "$1.full"; }
write_page_other_size() { convert -size 100x80 xc:red -type TrueColor "BMP3:$1"; }
write_page_other_format() { convert -size 240x320 xc:blue "PNG:$1"; }
write_page_zero() { : >"$1"; }

case_page_truncated() { damaged_page write_page_truncated; }
case_page_header_only() { damaged_page write_page_header_only; }
case_page_other_size() { damaged_page write_page_other_size; }
case_page_other_format() { damaged_page write_page_other_format; }
case_page_zero() { damaged_page write_page_zero; }

# ---------------------------------------------------------------------------
# Signals

case_sigterm() {
    clean_start_picture
    new_home user
    start_xvfb
    start_app
    wait_for "the toolbar" 20 matches "$qc_tmp/clean_start.png" 0 292 240 28
    drag 20 262 220 282 20
    wait_for "the stroke on page 1" 10 differs "$qc_tmp/clean_start.png" 0 250 240 40 20
    key Up
    wait_for "page 2, blank" 10 matches "$qc_tmp/clean_start.png" 0 0 240 292
    drag 20 282 220 262 20
    wait_for "the stroke on page 2" 10 differs "$qc_tmp/clean_start.png" 0 250 240 40 20
    capture "$qc_tmp/window_page2.png"
    kill -TERM "$qc_app_pid"
    expect_exit_status 10 0
    { is_page_bitmap "$(page_file 1)" && is_page_bitmap "$(page_file 2)"; } || fail "the pages drawn are not on disk"
    grep -qx 'page=1' "$(settings_file)" || fail "the settings were not stored"
    { start_lines; echo "shot $qc_tmp/reloaded.png"; } | expect_scenario reloaded
    (($(page_differing "$qc_tmp/window_page2.png" "$qc_tmp/reloaded.png") == 0)) ||
        fail "page 2 does not come back as the window showed it"
}

# SIGTERM while a message box waits for an answer ("Do you really want to
# clear canvas?"): the box does not hold the end up, and the page is saved
# as drawn, not cleared.
case_sigterm_in_dialog() {
    clean_start_picture
    new_home user
    start_xvfb
    start_app
    wait_for "the toolbar" 20 matches "$qc_tmp/clean_start.png" 0 292 240 28
    drag 20 262 220 282 20
    wait_for "the stroke" 10 differs "$qc_tmp/clean_start.png" 0 250 240 40 20
    capture "$qc_tmp/window_drawn.png"
    tap 10 305
    wait_for "the question" 10 differs "$qc_tmp/window_drawn.png" 56 112 128 96 2000
    kill -TERM "$qc_app_pid"
    expect_exit_status 10 0
    is_page_bitmap "$(page_file 1)" || fail "the page drawn is not on disk"
    { start_lines; echo "shot $qc_tmp/reloaded.png"; } | expect_scenario reloaded
    (($(page_differing "$qc_tmp/window_drawn.png" "$qc_tmp/reloaded.png") == 0)) ||
        fail "the page does not come back as drawn"
}

# Six pages drawn one way are saved ("old"); then, many times, a run draws
# all six another way and exits, and is killed at a random moment late in
# the run, mostly while it writes. The headless program is repeatable, so
# the "new" files are known beforehand.
case_sigkill_writes() {
    local rounds=${QC_SIGKILL_ROUNDS:-100}
    new_home user
    draw_all() {
        start_lines
        # From whichever page the last run ended on, down to page 1.
        printf 'key down\nwait 100\n%.0s' 1 2 3 4 5
        local p
        for ((p = 1; p <= 6; ++p)); do
            stroke_lines "$1"
            ((p < 6)) && printf 'key up\nwait 200\n'
        done
        exit_lines
    }
    draw_all "20 262 220 282" | expect_scenario old
    local -a old new
    local p
    for ((p = 1; p <= 6; ++p)); do old[p]=$(sha256sum <"$(page_file "$p")"); done
    local old_settings new_settings
    old_settings=$(sha256sum <"$(settings_file)")
    cp -a "$(data_folder)" "$qc_tmp/old_pages"
    cp -a "$(settings_file)" "$qc_tmp/old_settings"
    draw_all "20 100 220 60" >"$qc_tmp/new.txt"
    local start_ns end_ns
    start_ns=$(date +%s%N)
    in_home "$QUILLCASE_HEADLESS" "$qc_tmp/new.txt" >"$qc_tmp/new.log" 2>&1 || fail "the writing run failed: $(cat "$qc_tmp/new.log")"
    end_ns=$(date +%s%N)
    local run_us=$(((end_ns - start_ns) / 1000))
    for ((p = 1; p <= 6; ++p)); do
        new[p]=$(sha256sum <"$(page_file "$p")")
        [[ ${new[p]} != "${old[p]}" ]] || fail "page $p is the same drawn both ways"
    done
    new_settings=$(sha256sum <"$(settings_file)")

    local round hit_old=0 hit_mixed=0 hit_new=0 left_temp=0
    for ((round = 0; round < rounds; ++round)); do
        rm -rf "$(data_folder)"
        cp -a "$qc_tmp/old_pages" "$(data_folder)"
        cp -a "$qc_tmp/old_settings" "$(settings_file)"
        # A moment in the last 60% of the run (the pages are written at its end).
        local delay_us=$((run_us * 4 / 10 + (RANDOM * 32768 + RANDOM) % (run_us * 7 / 10)))
        qc_env
        "${qc_env_cmd[@]}" "$QUILLCASE_HEADLESS" "$qc_tmp/new.txt" >/dev/null 2>&1 &
        local pid=$!
        sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        local olds=0 news=0
        for ((p = 1; p <= 6; ++p)); do
            local now
            now=$(sha256sum <"$(page_file "$p")")
            if [[ $now == "${old[p]}" ]]; then
                olds=$((olds + 1))
            elif [[ $now == "${new[p]}" ]]; then
                news=$((news + 1))
            else
                fail "round $round: page $p is neither the old nor the new file (killed after ${delay_us} us)"
            fi
        done
        local settings_now
        settings_now=$(sha256sum <"$(settings_file)")
        [[ $settings_now == "$old_settings" || $settings_now == "$new_settings" ]] ||
            fail "round $round: the settings file is neither the old nor the new one"
        if ((news == 0)); then hit_old=$((hit_old + 1)); elif ((olds == 0)); then hit_new=$((hit_new + 1)); else hit_mixed=$((hit_mixed + 1)); fi
        [[ -z $(find "$(data_folder)" -name '*.bmp.*') ]] || left_temp=$((left_temp + 1))
    done
    echo "$rounds kills in a run of ${run_us} us: $hit_old before any page was replaced, $hit_mixed while" \
         "writing, $hit_new after; $left_temp left an unfinished temporary file"
    # Whatever the last kill left, the program starts, shows the pages and
    # removes unfinished temporary page files, and only those.
    : >"$(data_folder)/Quillcase_240x320_3.bmp.Ab3xY9"
    : >"$(data_folder)/Quillcase_240x320_3.bmp.keep"
    : >"$(data_folder)/notes.txt"
    { start_lines; echo "shot $qc_tmp/after.png"; exit_lines; } | expect_scenario after
    [[ -z $(find "$(data_folder)" -name 'Quillcase_240x320_?.bmp.??????') ]] ||
        fail "unfinished temporary page files were left after the next start"
    [[ -f $(data_folder)/Quillcase_240x320_3.bmp.keep && -f $(data_folder)/notes.txt ]] ||
        fail "the next start removed files that are not unfinished pages"
}

case_sigkill_autosave() {
    new_home user
    # Killed 1.5 s after the stroke: too early for autosave, nothing on disk.
    { start_lines; stroke_lines "20 100 220 60"; echo "wait 1400"; } | expect_scenario early
    [[ ! -e $(page_file 1) ]] || fail "page 1 was written before 2 s of quiet"
    # Killed 2.5 s after the stroke: the stroke is on disk.
    { start_lines; stroke_lines "20 100 220 60"; echo "shot $qc_tmp/drawn.png"; echo "wait 2400"; } |
        expect_scenario late
    is_page_bitmap "$(page_file 1)" || fail "the stroke was not on disk 2.5 s after it ended"
    { start_lines; echo "shot $qc_tmp/reloaded.png"; } | expect_scenario reloaded
    (($(page_differing "$qc_tmp/drawn.png" "$qc_tmp/reloaded.png") == 0)) ||
        fail "the page on disk is not the drawing"

    # A real SIGKILL of a run that draws on page 2 and then idles for a
    # virtual day: whenever it comes, the file is whole and holds the stroke.
    rm -f "$(page_file 2)"
    { start_lines; echo "key up"; stroke_lines "20 200 220 150"; echo "shot $qc_tmp/drawn2.png";
      echo "wait 86400000"; } >"$qc_tmp/idle.txt"
    qc_env
    "${qc_env_cmd[@]}" "$QUILLCASE_HEADLESS" "$qc_tmp/idle.txt" >"$qc_tmp/idle.log" 2>&1 &
    local pid=$! waited=0
    while [[ ! -e $(page_file 2) ]] && ((waited < 200)); do sleep 0.05; waited=$((waited + 1)); done
    sleep 0.3
    kill -KILL "$pid" 2>/dev/null || fail "the idling run ended by itself: $(cat "$qc_tmp/idle.log")"
    wait "$pid" 2>/dev/null || true
    is_page_bitmap "$(page_file 2)" || fail "page 2 is not a whole page file after SIGKILL"
    [[ -z $(find "$(data_folder)" -name '*.bmp.*' -o -name '.*quillcase-tmp*') ]] ||
        fail "a temporary file was left behind"
    { start_lines; echo "key up"; echo "shot $qc_tmp/reloaded2.png"; } | expect_scenario reloaded2
    (($(page_differing "$qc_tmp/drawn2.png" "$qc_tmp/reloaded2.png") == 0)) ||
        fail "page 2 on disk is not the stroke drawn before the kill"

    # A stroke that goes on for 7 s and is cut off: the copy of its first
    # 5 s is on disk.
    rm -f "$(page_file 3)"
    { start_lines; printf 'key up\nkey up\ndrag 10 30 230 280 440\n'; } | expect_scenario long
    is_page_bitmap "$(page_file 3)" || fail "nothing of a 7 s stroke was on disk when it was cut off"
    echo "killed 1.5 s after a stroke: nothing written; 2.5 s after: the stroke on disk;" \
         "SIGKILL after $((waited * 50)) ms of real time: page 2 whole with its stroke; a 7 s stroke: its first 5 s on disk"
}

# ---------------------------------------------------------------------------
# A second copy

case_second_copy() {
    clean_start_picture
    new_home user
    # The notice a copy shows when the running copy cannot be asked to come
    # forward: here the lock file is held by another process, and nobody
    # listens on the socket. A headless copy shows it so first.
    mkdir -p "$(data_folder)"
    : >"$(data_folder)/Quillcase.lock"
    { start_lines; echo "shot $qc_tmp/notice.png"; } >"$qc_tmp/notice.txt"
    in_home flock -n "$(data_folder)/Quillcase.lock" "$QUILLCASE_HEADLESS" "$qc_tmp/notice.txt" >/dev/null 2>&1 ||
        fail "the headless copy did not run beside the lock"
    # Over the title picture, not on black: the corners of the display are
    # the picture's.
    (($(differing "$qc_tmp/notice.png" "$qc_tmp/clean_start.png" 0 0 240 40) > 2000)) ||
        fail "the notice is not drawn over the title picture"

    start_xvfb
    # The holder keeps the lock on its descriptor 9 until it is killed.
    (
        exec 9>"$(data_folder)/Quillcase.lock"
        flock -n 9 || exit 1
        exec sleep 120
    ) &
    local holder=$!
    local before
    before=$(files_state)
    start_app
    wait_for "the notice that Quillcase is already running" 20 matches "$qc_tmp/notice.png" 0 0 240 320 400
    tap 119 296
    expect_exit_status 10 0
    kill "$holder"
    wait "$holder" 2>/dev/null || true
    [[ $(files_state) == "$before" ]] || fail "the copy that showed the notice changed a file"

    start_app
    local first_pid=$qc_app_pid first_wid=$qc_wid first_log=$qc_app_log
    wait_for "the toolbar" 20 matches "$qc_tmp/clean_start.png" 0 292 240 28
    drag 20 262 220 282 20
    wait_for "the stroke" 10 differs "$qc_tmp/clean_start.png" 0 250 240 40 20
    # The first copy writes the stroke's page by itself 2 s later; what the
    # second copy may not change is the state after that.
    poll_for 10 is_page_bitmap "$(page_file 1)" || fail "the first copy did not save the stroke by itself"
    sleep 0.5
    before=$(files_state)

    # A second copy asks the first to come forward and ends at once, without
    # a window of its own; the first says that it was asked. Coming forward
    # may take the focus from the first copy and give it back, and the
    # first writes its settings on such a change: what no second copy may
    # change is the state after one has come and gone.
    ask_first_copy() {
        local log=$qc_tmp/second-$1.log second status=0 i windows requests
        requests=$(grep -c "another copy was started; this window comes forward" "$first_log" || true)
        qc_env
        "${qc_env_cmd[@]}" "$QUILLCASE" >"$log" 2>&1 &
        second=$!
        for ((i = 0; i < 200; ++i)); do
            kill -0 "$second" 2>/dev/null || break
            windows=$(xdotool search --name '^Quillcase$' 2>/dev/null | grep -cvx "$first_wid" || true)
            ((windows == 0)) || fail "the second copy opened a window"
            sleep 0.05
        done
        kill -0 "$second" 2>/dev/null && fail "the second copy did not end within 10 s"
        wait "$second" || status=$?
        ((status == 0)) || fail "the second copy ended with status $status"
        (($(grep -c "another copy was started; this window comes forward" "$first_log" || true) == requests + 1)) ||
            fail "the first copy did not receive the request to come forward"
    }
    ask_first_copy 1
    sleep 1
    before=$(files_state)
    ask_first_copy 2
    sleep 1
    local after
    after=$(files_state)
    [[ $after == "$before" ]] || fail "the second copy changed a file: $(diff <(echo "$before") <(echo "$after"))"

    # The first copy goes on: it draws and saves as before.
    qc_app_pid=$first_pid
    qc_wid=$first_wid
    read_geometry
    tap 232 307
    wait_for "the exit confirmation of the first copy" 10 differs "$qc_tmp/clean_start.png" 10 56 220 180 2000
    tap 204 222
    expect_exit_status 10 0
    is_page_bitmap "$(page_file 1)" || fail "the first copy did not save its page"
}

# ---------------------------------------------------------------------------
# A forgotten parent-lock code, removed as the user's guide says

# A lock is set (headless). In the window the lock is kept at the start
# question; with the code forgotten the parent ends the program from
# outside (SIGTERM), which keeps the drawing, and deletes the "pass" and
# "passwordActive" lines of the settings file. The next run asks nothing and
# closes through the plain exit confirmation.
# A new home whose settings hold the lock 1590, and the picture of the
# start-up question about it in $qc_tmp/question.png.
locked_home() {
    new_home user
    {
        start_lines
        lock_1590_lines
    } | expect_scenario lock
    grep -qx 'passwordActive=4' "$(settings_file)" || fail "the lock was not stored"
    { start_lines; echo "shot $qc_tmp/question.png"; } | expect_scenario question
}

case_signals_at_lock_question() {
    locked_home
    start_xvfb
    local signal
    for signal in TERM INT HUP; do
        start_app
        wait_for "the parent lock question" 20 matches "$qc_tmp/question.png" 40 100 160 125
        kill -"$signal" "$qc_app_pid"
        expect_exit_status 10 0
        grep -qx 'passwordActive=4' "$(settings_file)" || fail "SIG$signal at the question lost the lock"
    done
}

case_forgotten_code() {
    clean_start_picture
    locked_home

    start_xvfb
    start_app
    wait_for "the parent lock question" 20 matches "$qc_tmp/question.png" 40 100 160 125
    tap 81 208
    wait_for "the toolbar" 20 matches "$qc_tmp/clean_start.png" 0 292 240 28
    drag 20 262 220 282 20
    wait_for "the stroke" 10 differs "$qc_tmp/clean_start.png" 0 250 240 40 20
    capture "$qc_tmp/window_drawn.png"
    tap 232 307
    wait_for "the password dialog" 10 differs "$qc_tmp/window_drawn.png" 20 71 200 40 2000
    kill -TERM "$qc_app_pid"
    expect_exit_status 10 0
    is_page_bitmap "$(page_file 1)" || fail "the drawing was not saved when the locked program was ended"
    grep -qx 'passwordActive=4' "$(settings_file)" || fail "the lock was lost by ending the program"

    sed -i -e '/^pass=/d' -e '/^passwordActive=/d' "$(settings_file)"
    {
        start_lines
        echo "shot $qc_tmp/unlocked.png"
        printf 'tap-widget close\nwait 400\n'
        echo "shot $qc_tmp/exit.png"
        printf 'tap 204 222\nexpect-exit 5000\n'
    } | expect_scenario unlocked
    (($(page_differing "$qc_tmp/window_drawn.png" "$qc_tmp/unlocked.png") +
        $(differing "$qc_tmp/window_drawn.png" "$qc_tmp/unlocked.png" 0 292 240 28) == 0)) ||
        fail "the next start did not go straight to the drawing"
    grep -qx 'passwordActive=0' "$(settings_file)" || fail "the lock came back"
}

# ---------------------------------------------------------------------------
# Special files where the program expects a file: a FIFO, a folder, a
# socket, a link to the kernel's zero or random device, in turn at a page's
# place, at the settings' place and at user-dirs.dirs' place. Each run must
# reach the toolbar at once, open the save picture dialog (which reads
# user-dirs.dirs), and end on SIGTERM with status 0, every page that can be
# written saved and one that cannot named on standard error; the special
# file is left as it was wherever nothing had to be written there.

make_special() { # KIND PATH
    mkdir -p "$(dirname "$2")"
    case $1 in
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    socket) perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => $ARGV[0]) or die' "$2" ;;
    zero) ln -s /dev/zero "$2" ;;
    random) ln -s /dev/urandom "$2" ;;
    esac
}

special_type() { stat -c %F "$1" 2>/dev/null || echo missing; }

special_files() { # KIND
    local kind=$1 place path before
    clean_start_picture
    start_xvfb
    for place in page settings user_dirs; do
        step "$kind at the $place's place"
        new_home "$kind-$place"
        case $place in
        page) path=$(page_file 2) ;;
        settings) path=$(settings_file) ;;
        user_dirs) path=$qc_home/.config/user-dirs.dirs ;;
        esac
        make_special "$kind" "$path"
        before=$(special_type "$path")
        start_app
        wait_for "the toolbar" 10 matches "$qc_tmp/clean_start.png" 0 292 240 28
        drag 20 262 220 282 20
        wait_for "the stroke on page 1" 10 differs "$qc_tmp/clean_start.png" 0 250 240 40 20
        key Up
        drag 20 282 220 262 20
        capture "$qc_tmp/drawn.png"
        tap 199 306
        wait_for "the save picture dialog" 10 differs "$qc_tmp/drawn.png" 20 20 200 100 2000
        kill -TERM "$qc_app_pid"
        expect_exit_status 2 0
        is_page_bitmap "$(page_file 1)" || fail "page 1 is not on disk ($kind at the $place's place)"
        case $place in
        page)
            if [[ $kind == folder ]]; then
                [[ $(special_type "$path") == "$before" ]] || fail "the folder at page 2's place was changed"
                grep -q "page 2 was not saved" "$qc_app_log" || fail "page 2's failure was not named"
            else
                is_page_bitmap "$path" || fail "page 2 was not saved over the $kind"
            fi
            ;;
        settings)
            [[ $(special_type "$path") == "$before" ]] || fail "the $kind at the settings' place was replaced"
            grep -q "will not be kept" "$qc_app_log" || fail "the parent was not told that the settings are not kept"
            ;;
        user_dirs)
            [[ $(special_type "$path") == "$before" ]] || fail "the $kind at user-dirs.dirs' place was changed"
            is_page_bitmap "$(page_file 2)" || fail "page 2 is not on disk"
            ;;
        esac
    done
}

case_special_fifo() { special_files fifo; }
case_special_folder() { special_files folder; }
case_special_socket() { special_files socket; }
case_special_zero() { special_files zero; }
case_special_random() { special_files random; }

# ---------------------------------------------------------------------------
# Opening a picture from a folder of things that are none

case_open_bad_pictures() {
    new_home user
    local documents=$qc_home/Documents
    mkdir -p "$documents"
    # The one picture: a stroke, saved as QUILLCASE1; the pages of that run
    # are dropped, so the next start shows a white page.
    {
        start_lines
        stroke_lines "20 262 220 282"
        printf 'tap-widget save\nwait 400\ntap 215 232\nwait 800\n'
    } | expect_scenario picture
    local picture=$documents/QUILLCASE1.BMP
    is_page_bitmap "$picture" || fail "the picture was not saved"
    rm -rf "$(data_folder)"
    touch -d '1 hour ago' "$picture"

    make_special fifo "$documents/PIPE.BMP"
    make_special socket "$documents/SOCKET.BMP"
    make_special zero "$documents/ZERO.BMP"
    make_special random "$documents/RANDOM.BMP"
    make_special folder "$documents/FOLDER.BMP"
    ln -s "$documents/PIPE.BMP" "$documents/TOPIPE.BMP"
    { head -c 54 "$picture"; } >"$documents/HUGE.BMP"
    truncate -s 64M "$documents/HUGE.BMP"
    head -c 100000 "$picture" >"$documents/CUT.BMP"
    head -c 230454 /dev/urandom >"$documents/NOISE.BMP"
    head -c 230454 /dev/urandom >"$documents/"$'\xff\xfe.BMP'
    convert -size 320x240 xc:red "BMP3:$documents/WIDE.BMP"
    convert -size 240x320 xc:red "BMP3:$documents/DEEP.BMP" 2>/dev/null
    convert "$documents/DEEP.BMP" -define bmp:subtype=RGB565 "$documents/DEEP.BMP"
    local before
    before=$(files_state)

    # The grid, a tap where a second picture would be (nothing there), then
    # the first one twice (the first tap chooses it, the second opens it);
    # the exit writes the page.
    {
        start_lines
        printf 'tap-widget save\nwait 400\ntap 209 198\nwait 400\n'
        echo "shot $qc_tmp/grid.png"
        printf 'tap 92 68\nwait 400\n'
        echo "shot $qc_tmp/second.png"
        printf 'tap 36 68\nwait 400\ntap 36 68\nwait 400\n'
        echo "shot $qc_tmp/opened.png"
        exit_lines
    } | expect_scenario open
    (($(differing "$qc_tmp/grid.png" "$qc_tmp/second.png" 0 0 240 292 0) == 0)) ||
        fail "a second thing was offered as a picture"
    (($(differing "$qc_tmp/grid.png" "$qc_tmp/opened.png" 0 0 240 292 0) > 1000)) ||
        fail "the grid did not close when the picture was tapped"
    is_page_bitmap "$(page_file 1)" || fail "page 1 was not written"
    [[ $(compare -metric AE "$(page_file 1)" "$picture" null: 2>&1) == 0 ]] ||
        fail "page 1 is not the picture opened"
    [[ $(files_state | grep -v -e '/.local/' -e '/.config/') == $(echo "$before" | grep -v -e '/.local/' -e '/.config/') ]] ||
        fail "a file in the documents folder changed"
    for f in PIPE.BMP SOCKET.BMP FOLDER.BMP; do
        [[ -e $documents/$f ]] || fail "$f is gone"
    done
}

declare -F "case_$case_name" >/dev/null || fail "no case $case_name"
step "case $case_name"
"case_$case_name"
echo "case $case_name passed"

#!/usr/bin/env bash
# Plays valgrind_session.txt (draw, every dialog, exit) on quillcase-headless
# under valgrind's memcheck: no error, no leak definitely lost, and the
# session's files written as without valgrind.
# Usage: valgrind_session.sh QUILLCASE_HEADLESS
set -euo pipefail
program=$1
script=$(dirname "$0")/valgrind_session.txt
home=$(mktemp -d /tmp/qc-valgrind-XXXXXX)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v valgrind >/dev/null || fail "valgrind is needed (tools/install-deps.sh test installs it)"

status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" \
    valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite "$program" "$script" || status=$?
[[ $status -ne 99 ]] || fail "memcheck found errors or definite leaks (above)"
[[ $status -eq 0 ]] || fail "the session ended with status $status"
[[ -f $home/.local/share/Orvanta/Quillcase/Quillcase_240x320_1.bmp ]] || fail "the page was not written"
[[ -f $home/Documents/QUILLCASE1S.BMP ]] || fail "the picture was not written"
grep -qx 'passwordActive=4' "$home/.config/Orvanta/Quillcase.conf" || fail "the parent lock was not stored"
echo "the session ran clean under memcheck"

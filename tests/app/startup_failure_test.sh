#!/usr/bin/env bash
# Without any display the desktop program cannot make its window: it says
# so on standard error and exits with status 255.
# Usage: startup_failure_test.sh QUILLCASE
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" \
    timeout 20 "$1" >"$work/out" 2>"$work/err"
status=$?
if [[ $status -ne 255 ]]; then
    echo "FAIL: exit status $status, expected 255" >&2
    cat "$work/err" >&2
    exit 1
fi
if ! grep -qx "Fatal Error: Window creation failed" "$work/err"; then
    echo "FAIL: standard error does not carry the message:" >&2
    cat "$work/err" >&2
    exit 1
fi
echo passed

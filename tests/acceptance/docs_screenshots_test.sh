#!/usr/bin/env bash
# The screenshots in docs/ are what the program shows: every one is made
# again (the dialogs, the main screen with a drawing, the widget gallery) and
# must show the committed picture's pixels (decoded and compared by
# qc-png-pixels, so how either file is compressed does not matter). After a
# deliberate change of the program's look, make them anew with the same
# commands into docs/.
# Usage: docs_screenshots_test.sh BUILD_DIR GALLERY_TEST PNG_PIXELS
set -euo pipefail
build=$(cd "$1" && pwd)
gallery=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
pixels=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/qc-docshots-XXXXXX)
trap 'rm -rf "$work"' EXIT

sh "$root/tests/dialogs/screenshots.sh" "$build" "$work" >/dev/null
mkdir -p "$work/home"
sed "s#^shot docs/#shot $work/#" "$root/tests/drawing/readme_screenshot.scenario" > "$work/home/readme.scenario"
HOME="$work/home" XDG_CONFIG_HOME='' XDG_DATA_HOME='' "$build/quillcase-headless" "$work/home/readme.scenario"
mkdir -p "$work/pen"
sed "s#^shot docs/#shot $work/#" "$root/tests/drawing/pen_screenshot.scenario" > "$work/pen/pen.scenario"
HOME="$work/pen" XDG_CONFIG_HOME='' XDG_DATA_HOME='' "$build/quillcase-headless" "$work/pen/pen.scenario"
QC_WIDGET_SCREENSHOTS="$work" "$gallery" --gtest_filter="GalleryTest.*" --gtest_brief=1 >/dev/null

status=0
count=0
for made in "$work"/*.png; do
    name=$(basename "$made")
    count=$((count + 1))
    if [[ ! -f "$root/docs/$name" ]]; then
        echo "docs/$name: made, but not in docs/" >&2
        status=1
    elif ! "$pixels" same "$made" "$root/docs/$name"; then
        echo "docs/$name: the program now shows something else" >&2
        status=1
    fi
done
for kept in "$root"/docs/dialog-*.png "$root"/docs/widgets-*.png "$root"/docs/main-screen.png "$root"/docs/pen-pressure-tilt.png; do
    [[ -f "$work/$(basename "$kept")" ]] || { echo "docs/$(basename "$kept"): no longer made" >&2; status=1; }
done
[[ $status -eq 0 ]] && echo "$count screenshots equal docs/"
exit $status

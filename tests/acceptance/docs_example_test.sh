#!/usr/bin/env bash
# The example script of docs/scenarios.md, run as it stands: it must end with
# status 0, take its picture and, closing through the exit confirmation,
# write the page it drew on.
# Usage: docs_example_test.sh QUILLCASE_HEADLESS
set -euo pipefail
program=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d /tmp/qc-example-XXXXXX)
trap 'rm -rf "$home"' EXIT

# The lines between the first pair of fences after the heading "## Example".
awk '/^## Example/ { inside = 1 } inside && /^```/ { if (block++) exit; next } inside && block' \
    "$root/docs/scenarios.md" > "$home/example.txt"
[[ -s "$home/example.txt" ]] || { echo "no example in docs/scenarios.md" >&2; exit 1; }
(cd "$home" && HOME="$home" XDG_CONFIG_HOME='' XDG_DATA_HOME='' "$program" example.txt)
[[ -s "$home/after.png" ]] || { echo "the example took no picture" >&2; exit 1; }
page="$home/.local/share/Orvanta/Quillcase/Quillcase_240x320_1.bmp"
[[ -s "$page" ]] || { echo "the example's close did not write the page" >&2; exit 1; }
echo "the example of docs/scenarios.md runs as written"

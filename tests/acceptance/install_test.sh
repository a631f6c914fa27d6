#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what a desktop needs to
# list Quillcase in its menu: the program, a valid desktop entry in the
# Education and Graphics categories that starts it, and square PNG icons
# under the name the entry gives.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; fail "cmake --install failed"; }
rm -f "$prefix.log"

[[ -x $prefix/bin/quillcase ]] || fail "bin/quillcase is missing or not executable"
entry=$prefix/share/applications/quillcase.desktop
[[ -f $entry ]] || fail "share/applications/quillcase.desktop is missing"

# desktop-file-validate exits non-zero on errors; hints are fine.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
grep -q ' error: ' <<<"$report" && fail "desktop-file-validate: $report"

value() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
[[ $(value Type) == Application ]] || fail "Type is not Application"
[[ $(value Name) == Quillcase ]] || fail "Name is not Quillcase"
categories=";$(value Categories)"
[[ $categories == *";Education;"* && $categories == *";Graphics;"* ]] || fail "Categories lack Education or Graphics: $categories"
exec_name=$(value Exec | cut -d' ' -f1)
[[ -x $prefix/bin/$exec_name ]] || fail "Exec names $exec_name, which is not installed in bin/"
icon_name=$(value Icon)

icons=("$prefix"/share/icons/hicolor/*/apps/"$icon_name".png)
[[ -f ${icons[0]} ]] || fail "no icon $icon_name.png below share/icons/hicolor"
for icon in "${icons[@]}"; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")     # e.g. 128x128
    size=$(identify -format '%m %wx%h' "$icon") || fail "$icon is not an image"
    [[ $size == "PNG $folder" ]] || fail "$icon is $size, expected PNG $folder"
    # A picture, not a blank square: the icon shows several colours.
    colours=$(identify -format '%k' "$icon")
    (( colours > 16 )) || fail "$icon has only $colours colours"
done
echo "installed tree is complete: bin/quillcase, the desktop entry and ${#icons[@]} icons"

#!/usr/bin/env bash
# Makes the translators' template po/quillcase.pot from the sources: the
# program's texts (Tr, TrPlural, TrMark in the C++ folders), the web page's
# own (qcTr in web/pre.js), the desktop entry and the metainfo, each text
# with the files it comes from (no line numbers, so that moving code leaves
# the template as it is). The
# template's creation date is kept from the file it replaces when nothing
# else changed, so that a run over unchanged sources changes no byte.
# Usage: tools/update-pot.sh [OUTPUT]   (default: po/quillcase.pot)
#        tools/update-pot.sh --check    (fails when po/quillcase.pot is stale)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v xgettext >/dev/null || { echo "update-pot: xgettext is not installed (tools/install-deps.sh test)" >&2; exit 2; }

committed=po/quillcase.pot
check=0
out=$committed
if [[ "${1:-}" == "--check" ]]; then
    check=1
    out=$(mktemp "${TMPDIR:-/tmp}/quillcase-pot.XXXXXX")
    trap 'rm -f "$out"' EXIT
elif [[ -n "${1:-}" ]]; then
    out=$1
fi
version=$(sed -n 's/^project(Quillcase VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

mapfile -t sources < <(git ls-files -- 'foundation/*.cpp' 'foundation/*.h' 'raster/*.cpp' 'raster/*.h' \
    'i18n/*.cpp' 'i18n/*.h' 'platform/*.cpp' 'platform/*.h' 'ui/*.cpp' 'ui/*.h' 'document/*.cpp' 'document/*.h' \
    'drawing/*.cpp' 'drawing/*.h' 'testing/*.cpp' 'testing/*.h' 'programs/*.cpp' 'programs/*.h' | LC_ALL=C sort)
common=(--from-code=UTF-8 --add-location=file --add-comments=TRANSLATORS: --package-name=Quillcase "--package-version=$version"
        --msgid-bugs-address=https://github.com/quillcase/quillcase/issues --copyright-holder="The Quillcase developers")
new=$(mktemp "${TMPDIR:-/tmp}/quillcase-pot-new.XXXXXX")
trap 'rm -f "$new" ${check:+"$out"}' EXIT
[[ $check -eq 1 ]] || trap 'rm -f "$new"' EXIT
xgettext "${common[@]}" -o "$new" --language=C++ --keyword= --keyword=Tr --keyword=TrPlural:1,2 \
    --keyword=TrMark "${sources[@]}"
sed -i 's/^"Content-Type: text\/plain; charset=CHARSET\\n"$/"Content-Type: text\/plain; charset=UTF-8\\n"/' "$new"
xgettext "${common[@]}" -j -o "$new" --language=JavaScript --keyword= --keyword=qcTr web/pre.js
xgettext "${common[@]}" -j -o "$new" --language=Desktop assets/quillcase.desktop
xgettext "${common[@]}" -j -o "$new" --its=/usr/share/gettext/its/metainfo.its assets/quillcase.metainfo.xml.in

# The header's standard wording, filled in.
sed -i -e 's/^# SOME DESCRIPTIVE TITLE\.$/# The texts of Quillcase, the drawing program for children./' \
       -e 's/^# Copyright (C) YEAR The Quillcase developers$/# Copyright (C) 2026 The Quillcase developers/' \
       -e 's/^# This file is distributed under the same license as the Quillcase package\.$/# This file is distributed under the same licence as Quillcase (GPL-3.0-or-later)./' "$new"

# Same texts as the committed template: keep its date.
stamp='^"POT-Creation-Date: .*\\n"$'
if [[ -f "$committed" ]] && diff -q <(grep -v "$stamp" "$committed") <(grep -v "$stamp" "$new") >/dev/null; then
    date_line=$(grep "$stamp" "$committed")
    DATE_LINE=$date_line awk '/^"POT-Creation-Date: /{print ENVIRON["DATE_LINE"]; next} {print}' "$new" >"$new.dated"
    mv "$new.dated" "$new"
fi

if [[ $check -eq 1 ]]; then
    if ! diff -u "$committed" "$new"; then
        echo "update-pot: po/quillcase.pot is stale; run tools/update-pot.sh and commit it" >&2
        exit 1
    fi
    echo "update-pot: po/quillcase.pot matches the sources"
    exit 0
fi
mv "$new" "$out"
echo "update-pot: $(grep -c '^msgid ' "$out") texts in $out"

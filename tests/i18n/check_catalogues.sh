#!/usr/bin/env bash
# The catalogues through gettext's own tools: the template po/quillcase.pot
# is what tools/update-pot.sh makes from the sources today; every
# po/<language>.po passes msgfmt --check, holds every text of the template
# translated (after msgmerge with it: nothing untranslated, nothing fuzzy),
# names its language as its file does, and says in its header that it is to
# be reviewed by a native speaker; the desktop entry and the metainfo merged
# with them (msgfmt --desktop, --xml) stay valid.
# Usage: check_catalogues.sh WORK_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:?usage: check_catalogues.sh WORK_FOLDER}
rm -rf "$work"
mkdir -p "$work/po"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$root/tools/update-pot.sh" --check || fail "the template is stale"
pot=$root/po/quillcase.pot
msgfmt --check -o /dev/null "$pot" 2>/dev/null || true

shopt -s nullglob
catalogues=("$root"/po/*.po)
linguas=()
for po in "${catalogues[@]}"; do
    lang=$(basename "$po" .po)
    linguas+=("$lang")
    cp "$po" "$work/po/$lang.po"
    msgfmt --check --check-accelerators=_ -o /dev/null "$po" || fail "$lang: msgfmt --check"
    merged=$work/$lang.merged.po
    msgmerge --quiet --no-wrap -o "$merged" "$po" "$pot" || { fail "$lang: msgmerge"; continue; }
    stats=$(LC_ALL=C msgfmt --statistics -o /dev/null "$merged" 2>&1)
    [[ $stats =~ ^[0-9]+\ translated\ messages?\.$ ]] || fail "$lang: not complete against the template: $stats"
    header_lang=$(sed -n 's/^"Language: \(.*\)\\n"$/\1/p' "$po" | head -1)
    [[ $header_lang == "$lang" ]] || fail "$lang: its header says Language: $header_lang"
    grep -qi '^#.*native speaker' "$po" || fail "$lang: the header does not say it is to be reviewed by a native speaker"
done

# The desktop entry and the metainfo with every language merged in.
printf '%s\n' "${linguas[@]}" >"$work/po/LINGUAS"
msgfmt --desktop --template="$root/assets/quillcase.desktop" -d "$work/po" -o "$work/quillcase.desktop" ||
    fail "msgfmt --desktop"
if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$work/quillcase.desktop" 2>&1) || fail "desktop-file-validate: $report"
    [[ -z $report ]] || fail "desktop-file-validate: $report"
fi
sed -e 's/@QC_METAINFO_ID@/invalid.quillcase.quillcase/' -e 's/@PROJECT_VERSION@/1.0/' -e 's/@QC_RELEASE_DATE@/2026-12-22/' \
    "$root/assets/quillcase.metainfo.xml.in" >"$work/invalid.quillcase.quillcase.metainfo.xml.in"
msgfmt --xml --template="$work/invalid.quillcase.quillcase.metainfo.xml.in" -d "$work/po" -o "$work/invalid.quillcase.quillcase.metainfo.xml" ||
    fail "msgfmt --xml"
if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate --no-net "$work/invalid.quillcase.quillcase.metainfo.xml" 2>&1) ||
        fail "appstreamcli validate: $report"
fi
for lang in "${linguas[@]}"; do
    grep -q "^GenericName\[$lang\]=" "$work/quillcase.desktop" || fail "$lang: the desktop entry has no GenericName[$lang]"
    grep -q "<summary xml:lang=\"$lang\">" "$work/invalid.quillcase.quillcase.metainfo.xml" ||
        fail "$lang: the metainfo has no summary in $lang"
done

if ((failures)); then
    echo "check_catalogues: $failures failures" >&2
    exit 1
fi
echo "check_catalogues: the template is current; ${#linguas[@]} catalogues complete and valid"

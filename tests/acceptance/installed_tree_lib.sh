# shellcheck shell=bash
# check_installed_tree PREFIX VERSION: what a desktop, a software centre and
# man need of an installed Quillcase below PREFIX (/usr/local, or usr/ of an
# unpacked package), sourced by install_test.sh and package_test.sh. The
# caller defines fail.
#
#   bin/quillcase                       answers --version with VERSION
#   share/applications/quillcase.desktop valid without a remark, starts bin/
#   share/metainfo/<id>.metainfo.xml     valid, names the entry, the release
#   share/icons/hicolor/NxN/apps/        the entry's icon at every size, PNG
#                                        with a transparent background
#   share/man/man1/quillcase.1[.gz]      renders without a warning

qc_icon_sizes=(16 22 24 32 48 64 128 256)

check_installed_tree() {
    local prefix=$1 version=$2
    local program=$prefix/bin/quillcase
    [[ -x $program ]] || fail "bin/quillcase is missing or not executable"
    local answer
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>&1) || fail "bin/quillcase --version failed: $answer"
    [[ $answer == "Quillcase $version" ]] || fail "bin/quillcase --version says '$answer', expected 'Quillcase $version'"

    # The desktop entry: no error, warning or hint at all.
    local entry=$prefix/share/applications/quillcase.desktop report
    [[ -f $entry ]] || fail "share/applications/quillcase.desktop is missing"
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [[ -z $report ]] || fail "desktop-file-validate: $report"
    value() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
    [[ $(value Type) == Application ]] || fail "Type is not Application"
    [[ $(value Name) == Quillcase ]] || fail "Name is not Quillcase"
    local categories
    categories=";$(value Categories)"
    [[ $categories == *";Graphics;"* ]] || fail "Categories lack Graphics: $categories"
    local exec_name
    exec_name=$(value Exec | cut -d' ' -f1)
    [[ -x $prefix/bin/$exec_name ]] || fail "Exec names $exec_name, which is not installed in bin/"
    local icon_name
    icon_name=$(value Icon)

    # The metainfo: exactly one, named after its id, launching this entry.
    local metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
    [[ -f ${metainfos[0]} && ${#metainfos[@]} -eq 1 ]] || fail "not exactly one file in share/metainfo: ${metainfos[*]}"
    local metainfo=${metainfos[0]}
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
    grep -qE '^[EW]: ' <<<"$report" && fail "appstreamcli validate: $report"
    local id
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
    [[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || fail "$(basename "$metainfo") is not named after its id $id"
    grep -q "<launchable type=\"desktop-id\">quillcase.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch quillcase.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

    # The icons: every size, square PNG with alpha, corners clear, middle
    # opaque, and a picture rather than a blank square.
    local size icon
    for size in "${qc_icon_sizes[@]}"; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon_name.png
        [[ -f $icon ]] || fail "no ${size}x${size} icon $icon_name.png"
        [[ $(identify -format '%m %wx%h %A' "$icon") =~ ^"PNG ${size}x${size} "(True|Blend)$ ]] ||
            fail "$icon is $(identify -format '%m %wx%h alpha %A' "$icon"), expected a PNG ${size}x${size} with alpha"
        local last=$((size - 1)) middle=$((size / 2)) corners
        corners=$(convert "$icon" -format "%[fx:p{0,0}.a + p{$last,0}.a + p{0,$last}.a + p{$last,$last}.a]" info:)
        [[ $corners == 0 ]] || fail "$icon: the corners are not transparent"
        [[ $(convert "$icon" -format "%[fx:p{$middle,$middle}.a]" info:) == 1 ]] || fail "$icon: the middle is not opaque"
        local colours
        colours=$(identify -format '%k' "$icon")
        ((colours > 16)) || fail "$icon has only $colours colours"
    done
    local all=("$prefix"/share/icons/hicolor/*/apps/*)
    [[ ${#all[@]} -eq ${#qc_icon_sizes[@]} ]] || fail "unexpected icons: ${all[*]}"

    # The manual page: renders without a warning and lists every option.
    local page
    page=$(find "$prefix/share/man/man1" -name 'quillcase.1*' -print -quit 2>/dev/null)
    [[ -n $page ]] || fail "share/man/man1/quillcase.1 is missing"
    report=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page failed: $report"
    [[ -z $report ]] || fail "man warns about $page: $report"
    local text option
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
    for option in --fullscreen --help --version XDG_CONFIG_HOME XDG_DATA_HOME SIGTERM; do
        grep -q -- "$option" <<<"$text" || fail "the manual page does not mention $option"
    done
}

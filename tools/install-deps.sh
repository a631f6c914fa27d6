#!/usr/bin/env bash
# Installs the Debian packages Quillcase needs that are not yet present.
# Usage: tools/install-deps.sh build|test|artwork|web
# (artwork: what tools/make_artwork.py needs to redraw the committed images;
# web: Emscripten, node and npm for the web page, chromium for its tests)
# Uses sudo when not run as root; does nothing when everything is there.
set -euo pipefail

# gettext: the translated desktop entry and metainfo (msgfmt); python3: the
# catalogues compiled into the program (tools/po_tables.py).
build_packages=(cmake make g++ pkg-config libsdl2-dev libgif-dev libpng-dev libcups2-dev libsodium-dev gettext python3)
# cups-daemon and cups-client: the print tests start a private cupsd and set up
# its queue with lpadmin.
test_packages=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
               cups-daemon cups-client xvfb xdotool x11-utils imagemagick openbox desktop-file-utils valgrind
               clang-format clang-tidy shellcheck
               debhelper dpkg-dev fakeroot lintian appstream man-db groff-base)
artwork_packages=(python3 python3-pil xfonts-75dpi xfonts-cronyx-75dpi fonts-dejavu-core)
# The web build still decodes the images with giflib on this machine; brotli
# writes the .br copy beside each file of the site (gzip's .gz needs nothing
# new), which servers that serve precompressed files send instead.
web_packages=(emscripten nodejs node-acorn g++ libgif-dev python3 gettext chromium brotli)
# Some builds of nodejs bring their own npm, which Debian's npm would conflict with.
command -v npm >/dev/null || web_packages+=(npm)

case "${1:-build}" in
build) wanted=("${build_packages[@]}") ;;
test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
artwork) wanted=("${artwork_packages[@]}") ;;
web) wanted=("${web_packages[@]}") ;;
*) echo "usage: $0 build|test|artwork|web" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

# apt's own output goes to a log of its own, shown only when a step fails, so
# that the logs of ./run.sh and ./test.sh keep the one line above. (sudo asks
# for a password on the terminal, not on the redirected output.)
log=$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX")
trap 'rm -f "$log"' EXIT
apt_step() {
    "${sudo[@]}" "$@" >>"$log" 2>&1 && return 0
    local status=$?
    echo "install-deps: '$*' failed (status $status); its output:" >&2
    cat "$log" >&2
    exit "$status"
}
apt_step apt-get update -q
apt_step apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what a desktop, a software
# centre and man need of it (installed_tree_lib.sh), as a parent gets it with
# the README's `cmake --install`.
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
here=$(dirname "$0")
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix" "$prefix.log"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/installed_tree_lib.sh"

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; fail "cmake --install failed"; }
check_installed_tree "$prefix" "$version"
echo "installed tree is complete: program, desktop entry, metainfo, ${#qc_icon_sizes[@]} icons, manual page"

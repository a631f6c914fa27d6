#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree (dpkg-buildpackage
# writes beside the source folder, so the copy sits in a temporary folder of
# its own), checks it with lintian, unpacks it with dpkg-deb -x and checks
# the installed tree as a user gets it (installed_tree_lib.sh).
# Usage: package_test.sh SOURCE_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/installed_tree_lib.sh"

for tool in dpkg-buildpackage dh lintian fakeroot; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test)"
done

# The package's version is the changelog's; its upstream part must be the
# project's.
changelog_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[[ ${changelog_version%-*} == "$version" ]] ||
    fail "debian/changelog is at $changelog_version, the project at $version"

# The sources without build folders, the repository or leftovers of a
# package built in place.
copy=$tmp/quillcase-$version
mkdir "$copy"
tar -C "$source_dir" -c --exclude=./build --exclude=./.git --exclude='./obj-*' --exclude=./debian/quillcase \
    --exclude=./debian/.debhelper --exclude=./debian/files --exclude='./debian/*.substvars' \
    --exclude=./debian/debhelper-build-stamp . | tar -C "$copy" -x

echo "--- dpkg-buildpackage -us -uc -b (nocheck, parallel=2)"
(cd "$copy" && DEB_BUILD_OPTIONS="nocheck parallel=2" dpkg-buildpackage -us -uc -b) >"$tmp/build.log" 2>&1 ||
    { tail -n 40 "$tmp/build.log" >&2; fail "dpkg-buildpackage failed"; }
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$tmp/quillcase_${changelog_version}_${arch}.deb
[[ -f $deb ]] || fail "no $(basename "$deb"); made: $(cd "$tmp" && ls)"

echo "--- lintian"
report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
grep -qE '^[EW]: ' <<<"$report" && fail "lintian: $report"
report=$(grep -v "^running with root privileges" <<<"$report" || true)
[[ -n $report ]] && echo "$report"

echo "--- the unpacked tree"
root=$tmp/root
dpkg-deb -x "$deb" "$root"
[[ -f $root/usr/share/doc/quillcase/copyright ]] || fail "usr/share/doc/quillcase/copyright is missing"
check_installed_tree "$root/usr" "$version"
unexpected=$(find "$root" -type f -printf '%P\n' |
    grep -vE '^usr/(bin/quillcase|share/(applications|metainfo|icons/hicolor|man/man1|doc/quillcase|lintian/overrides)/)' ||
    true)
[[ -z $unexpected ]] || fail "unexpected files in the package: $unexpected"
echo "$(basename "$deb") builds, passes lintian and installs a complete tree"

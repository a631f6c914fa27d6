#!/usr/bin/env bash
# Runs clang-tidy 14 with the project's .clang-tidy over the project's own
# sources in a build's compile_commands.json, one job per core, and fails on
# any warning. Generated sources (under the build folder) are left out, and
# only warnings in the project's files are reported, not in the libraries'.
# With PREFIX arguments only the sources whose path from the root starts with
# one of them are checked, and only warnings in such files are reported (a
# header is checked through the sources that include it).
# Usage: tools/lint.sh BUILD_DIR [PREFIX...]   e.g. tools/lint.sh build/release raster/ tests/raster/
# LINT_JOBS sets the number of jobs (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)

[[ $# -ge 1 ]] || { echo "usage: $0 BUILD_DIR [PREFIX...]" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd -P) || { echo "lint: no build folder $1" >&2; exit 2; }
[[ -f "$build/compile_commands.json" ]] || { echo "lint: no $1/compile_commands.json; configure the build first" >&2; exit 2; }
shift
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[[ -n "$tidy" ]] || { echo "lint: clang-tidy is not installed (tools/install-deps.sh test)" >&2; exit 2; }
jobs=${LINT_JOBS:-$(nproc)}

# Without prefixes: every top-level folder with C++ sources in it.
prefixes=("$@")
if [[ ${#prefixes[@]} -eq 0 ]]; then
    mapfile -t prefixes < <(git -C "$root" ls-files -- '*.cpp' '*.h' | sed -n 's|^\([^/]*\)/.*|\1/|p' | sort -u)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the database with the chosen sources only and without the gcc
# options clang does not know, the list of those sources (one a line), and
# the header filter: the chosen prefixes below the root, as a regex.
python3 - "$root" "$build" "$work" "${prefixes[@]}" <<'EOF'
import json, os, shlex, sys

root, build, work, prefixes = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2]), sys.argv[3], sys.argv[4:]
gcc_only = ("-mno-avx256-split-unaligned-load", "-mno-avx256-split-unaligned-store")
with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)
kept, sources = [], []
for entry in entries:
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith("../") or path.startswith(build + "/") or rel.startswith("build/"):
        continue
    if not any(rel.startswith(p) for p in prefixes):
        continue
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    entry.pop("command", None)
    # gcc's precompiled header of the tests is no header clang can read: the
    # forced include goes, and the sources include what they use themselves.
    kept_args = []
    for i, a in enumerate(args):
        pch = a.endswith("cmake_pch.hxx")
        if a in gcc_only or a == "-Winvalid-pch" or pch and a.startswith("-include"):
            continue
        if a == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            continue
        if pch and i > 0 and args[i - 1] == "-include":
            continue
        kept_args.append(a)
    entry["arguments"] = kept_args
    kept.append(entry)
    if path not in sources:
        sources.append(path)
with open(os.path.join(work, "compile_commands.json"), "w") as f:
    json.dump(kept, f)
with open(os.path.join(work, "sources"), "w") as f:
    f.write("".join(s + "\n" for s in sources))


def escaped(text):
    return "".join("\\" + c if c in ".[]{}()*+?^$|\\" else c for c in text)


with open(os.path.join(work, "filter"), "w") as f:
    f.write("^" + escaped(root) + "/(" + "|".join(escaped(p) for p in prefixes) + ")")
EOF
count=$(grep -c . "$work/sources" || true)
if [[ $count -eq 0 ]]; then
    echo "lint: no sources under ${prefixes[*]} in $build/compile_commands.json" >&2
    exit 2
fi

echo "lint: clang-tidy on $count sources, $jobs jobs"
mkdir "$work/out"
# Each job writes what clang-tidy says about one source to a file of its own,
# so that parallel jobs do not mix their lines.
# shellcheck disable=SC2016 # the job's own shell expands its variables
tr '\n' '\0' <"$work/sources" |
    TIDY="$tidy" DB="$work" FILTER="$(cat "$work/filter")" xargs -0 -n 1 -P "$jobs" bash -c '
        out="$DB/out/$(printf "%s" "$1" | md5sum | cut -c1-16)"
        "$TIDY" --quiet -p "$DB" --header-filter="$FILTER" "$1" >"$out" 2>&1 || echo "$1" >"$out.failed"
    ' _ || true

# One line for each warning, however many sources include its header.
cat "$work"/out/* | grep -E '^(/[^ ]+:[0-9]+:[0-9]+: )?(warning|error): ' | sed "s|^$root/||" | sort -u >"$work/warnings" || true
warnings=$(grep -c . "$work/warnings" || true)
failed=$(cat "$work"/out/*.failed 2>/dev/null | sed "s|^$root/||" || true)
if [[ $warnings -eq 0 && -z "$failed" ]]; then
    echo "lint: $count sources, no warnings"
    exit 0
fi
cat "$work/warnings"
if [[ $warnings -gt 0 ]]; then
    echo
    echo "Warnings by check:"
    sed -nE 's/.*\[([^]]+)\]$/\1/p' "$work/warnings" | tr ',' '\n' | sort | uniq -c | sort -rn
fi
if [[ -n "$failed" && $warnings -eq 0 ]]; then
    # clang-tidy failed without a warning to show: say what it printed.
    for file in "$work"/out/*.failed; do
        cat "${file%.failed}"
    done
fi
echo "lint: $warnings warnings${failed:+; clang-tidy failed on $(wc -l <<<"$failed") sources}" >&2
exit 1

#!/usr/bin/env bash
# Lays out every tracked *.cpp and *.h in place with clang-format 14 and the
# project's .clang-format. With --check nothing is written: the files whose
# layout would change are listed and the exit status is 1.
# Usage: tools/format.sh [--check] [PATH...]   (PATH: limit to these files or folders)
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [[ "${1:-}" == "--check" ]]; then
    check=1
    shift
fi
for arg in "$@"; do
    [[ "$arg" == -* ]] && { echo "usage: $0 [--check] [PATH...]" >&2; exit 2; }
done

format=$(command -v clang-format-14 || command -v clang-format || true)
[[ -n "$format" ]] || { echo "format: clang-format is not installed (tools/install-deps.sh test)" >&2; exit 2; }
"$format" --version | grep -q 'version 14\.' || echo "format: $("$format" --version) is not version 14; its layout may differ" >&2

files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <(git ls-files -z -- "${@:-.}" | grep -zE '\.(cpp|h)$' || true)
[[ ${#files[@]} -gt 0 ]] || { echo "format: no C++ files"; exit 0; }

if (( ! check )); then
    printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$format" -i --style=file
    echo "format: ${#files[@]} files laid out"
    exit 0
fi

# Each job prints the names of its files whose layout differs.
# shellcheck disable=SC2016 # the job's own shell expands its variables
changed=$(printf '%s\0' "${files[@]}" | FORMAT="$format" xargs -0 -n 16 -P "$(nproc)" bash -c '
    for file; do
        "$FORMAT" --style=file "$file" | cmp -s - "$file" || echo "$file"
    done' _ | sort)
if [[ -n "$changed" ]]; then
    echo "$changed"
    echo "format: $(wc -l <<<"$changed") of ${#files[@]} files differ from .clang-format; tools/format.sh lays them out" >&2
    exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"

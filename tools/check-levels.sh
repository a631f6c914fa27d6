#!/usr/bin/env bash
# Fails when a source folder includes from a folder that is not below it.
# The levels are the table "The folders, lowest level first" of
# docs/architecture.md: rows "| LEVEL | `folder/` | ...". A folder may include
# its own headers and those of folders with a lower level; every other
# project include (a higher level, another folder of the same level, a folder
# the table does not name) is reported with its file and line.
# Usage: tools/check-levels.sh [ROOT]   (default: the project's root)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
table="$root/docs/architecture.md"
[[ -f "$table" ]] || { echo "check-levels: no $table" >&2; exit 2; }

declare -A level=()
while IFS='|' read -r _ lvl folder _; do
    lvl=${lvl//[[:space:]]/}
    folder=${folder//[[:space:]\`\/]/}
    [[ "$lvl" =~ ^[0-9]+$ && -n "$folder" ]] && level[$folder]=$lvl
done < <(sed -n '/^## The folders, lowest level first/,/^## /p' "$table")
[[ ${#level[@]} -gt 0 ]] || { echo "check-levels: no level table in $table" >&2; exit 2; }

faults=0
for folder in "${!level[@]}"; do
    [[ -d "$root/$folder" ]] || { echo "check-levels: $folder/ is in the table but not in the tree" >&2; faults=1; continue; }
    while IFS= read -r -d '' file; do
        number=0
        while IFS= read -r line; do
            number=$((number + 1))
            [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"/]+)/[^\"]*\" ]] || continue
            target=${BASH_REMATCH[1]}
            [[ "$target" == "$folder" ]] && continue
            rel=${file#"$root"/}
            if [[ -z "${level[$target]:-}" ]]; then
                echo "$rel:$number: includes from $target/, which has no level" >&2
                faults=1
            elif (( level[$target] >= level[$folder] )); then
                echo "$rel:$number: $folder/ (level ${level[$folder]}) includes from $target/ (level ${level[$target]})" >&2
                faults=1
            fi
        done < "$file"
    done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
if (( faults )); then
    echo "check-levels: a folder includes from one that is not below it" >&2
    exit 1
fi
echo "check-levels: ${#level[@]} folders, every include goes down"

#!/usr/bin/env bash
# Runs shellcheck, with the settings of .shellcheckrc, over every tracked
# shell script: the *.sh files and the files whose first line starts them
# with sh or bash (.ci/run). Fails on any finding, of whatever severity.
# Usage: tools/check-scripts.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v shellcheck >/dev/null || { echo "check-scripts: shellcheck is not installed (tools/install-deps.sh test)" >&2; exit 2; }

scripts=()
shebang='^#!.*[/ ](ba)?sh( |$)'
while IFS= read -r -d '' file; do
    first=
    [[ "$file" == *.sh ]] || IFS= read -r first <"$file" || true
    if [[ "$file" == *.sh || "$first" =~ $shebang ]]; then
        scripts+=("$file")
    fi
done < <(git ls-files -z)
shellcheck "${scripts[@]}"
echo "check-scripts: ${#scripts[@]} scripts, no findings"

#!/usr/bin/env bash
# Runs every fuzz target of a QC_FUZZ build for its fixed time, from its seed
# corpus in tests/fuzz/<name>/. Usage: tools/run-fuzzers.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
shopt -s nullglob
for fuzzer in "$build"/tests/fuzz_*; do
    [[ -x "$fuzzer" ]] || continue
    name=$(basename "$fuzzer")
    seconds=30
    [[ -f "$root/tests/fuzz/$name.seconds" ]] && seconds=$(cat "$root/tests/fuzz/$name.seconds")
    corpus=$(mktemp -d)
    [[ -d "$root/tests/fuzz/$name" ]] && cp -r "$root/tests/fuzz/$name/." "$corpus/"
    echo "fuzzing $name for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$build/$name.log" 2>&1; then
        echo "$name found a fault:" >&2
        tail -n 40 "$build/$name.log" >&2
        status=1
    fi
    rm -rf "$corpus"
done
exit $status

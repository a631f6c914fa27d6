#!/usr/bin/env bash
# The program's options as a shell sees them: answers on the right stream
# with the right status, without a display, and without touching a file.
# Usage: command_line_test.sh QUILLCASE VERSION
set -euo pipefail
program=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A home with settings that a run of the program would rewrite at its end
# (it stores every value, this file has one), and nothing else.
home=$tmp/home
mkdir -p "$home/.config/Orvanta"
printf '[General]\npage=3\n' >"$home/.config/Orvanta/Quillcase.conf"
chmod 600 "$home/.config/Orvanta/Quillcase.conf"
before=$(cd "$home" && find . -printf '%p %s %T@\n' | sort)

# run ARGS...: status, standard output and standard error of one run with no
# display of any kind.
run() {
    status=0
    env -i PATH=/usr/bin:/bin HOME="$home" "$program" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
    out=$(cat "$tmp/out")
    err=$(cat "$tmp/err")
}

for help in --help -h "--help --version" "--fullscreen --help"; do
    # shellcheck disable=SC2086 # the words are the arguments
    run $help
    [[ $status -eq 0 ]] || fail "$help: status $status"
    [[ $out == "Usage: quillcase "* && $out == *"--fullscreen"* && $out == *"Quillcase.conf"* ]] || fail "$help printed: $out"
    [[ -z $err ]] || fail "$help wrote to standard error: $err"
done

for ask in --version "--version --bogus"; do
    # shellcheck disable=SC2086
    run $ask
    [[ $status -eq 0 && $out == "Quillcase $version" && -z $err ]] ||
        fail "$ask: status $status, output '$out', errors '$err'"
done

for wrong in --bogus -x --fullscreen=1 picture.bmp "--fullscreen --nope"; do
    # shellcheck disable=SC2086
    run $wrong
    [[ $status -eq 2 ]] || fail "$wrong: status $status, expected 2"
    [[ -z $out ]] || fail "$wrong wrote to standard output: $out"
    last=${wrong##* }
    [[ $err == "quillcase: "*"'$last'"*"Usage: quillcase "* ]] || fail "$wrong: standard error says: $err"
done

# An unknown language is named, with the languages there are, and nothing starts.
for wrong in "--language xx" "--language=klingon" "--fullscreen --language zz_ZZ"; do
    # shellcheck disable=SC2086
    run $wrong
    last=${wrong##*[ =]}
    [[ $status -eq 2 && -z $out ]] || fail "$wrong: status $status, output '$out'"
    [[ $err == "quillcase: unknown language '$last'; the languages are:"*"  en     English"* ]] ||
        fail "$wrong: standard error says: $err"
done

after=$(cd "$home" && find . -printf '%p %s %T@\n' | sort)
[[ $before == "$after" ]] || fail "the home folder changed: $(diff <(echo "$before") <(echo "$after"))"
echo "options answer as they should, and nothing on disk changed"

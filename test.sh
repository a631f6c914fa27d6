#!/usr/bin/env bash
# Installs what is missing, checks the sources' habits (folder levels, layout,
# shell scripts, clang-tidy), builds Quillcase and runs every test: the unit
# tests and scenarios (g++, Release), the web page with its tests in headless
# Chromium, the same unit tests once more under Address- and
# UndefinedBehaviorSanitizer (clang++), and every fuzz target for a fixed time.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
jobs=$(nproc)
failed=0

step() { printf '\n=== %s\n' "$*"; }

step "Release configure (g++)"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
      -DQC_TESTS=ON -DQC_BENCH=ON -DQC_WERROR=ON >/dev/null
step "Folder levels (tools/check-levels.sh)"
tools/check-levels.sh || failed=1
step "Layout (tools/format.sh --check)"
tools/format.sh --check || failed=1
step "Shell scripts (tools/check-scripts.sh: shellcheck)"
tools/check-scripts.sh || failed=1
# The configure step wrote build/release/compile_commands.json.
step "clang-tidy (tools/lint.sh build/release)"
tools/lint.sh build/release || failed=1

step "Release build (g++)"
cmake --build build/release -j"$jobs"
step "Tests (Release)"
(cd build/release && ctest --output-on-failure --no-tests=error -j"$jobs") || failed=1

# The web page, and the browser tests that compare it with the headless
# program built above.
step "Web page (Emscripten, tools/build-web.sh)"
if tools/build-web.sh "$jobs"; then
    step "Browser tests (headless Chromium)"
    python3 tests/web/browser_test.py build/web/site build/release/quillcase-headless || failed=1
    # Again on the page built with Emscripten's assertions, whose Asyncify
    # checks stop a function it left as it is (web/asyncify-no-wait.txt)
    # that waits after all.
    step "Browser tests on the checked page"
    if NODE_PATH=/usr/share/nodejs cmake --build build/web --target web_checked -j"$jobs"; then
        python3 tests/web/browser_test.py build/web/site-checked build/release/quillcase-headless || failed=1
    else
        failed=1
    fi
else
    failed=1
fi

step "Sanitizer build (clang++, ASan + UBSan)"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
      -DQC_SANITIZE=ON -DQC_TESTS=ON -DQC_BENCH=ON -DQC_WERROR=ON >/dev/null
cmake --build build/asan -j"$jobs"
step "Tests (ASan + UBSan)"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --no-tests=error -j"$jobs" -LE "window|valgrind|package") || failed=1

step "Fuzz targets (clang, libFuzzer)"
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
      -DQC_FUZZ=ON -DQC_TESTS=OFF -DQC_WERROR=ON >/dev/null
cmake --build build/fuzz --target fuzzers -j"$jobs"
tools/run-fuzzers.sh build/fuzz || failed=1

if [[ $failed -ne 0 ]]; then
    echo "Some tests failed." >&2
    exit 1
fi
echo "All tests passed."

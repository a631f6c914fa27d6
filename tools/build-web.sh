#!/usr/bin/env bash
# Builds the web page into build/web/site with Debian's Emscripten (-O2).
# Usage: tools/build-web.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
jobs=${1:-$(nproc)}
# Emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DQC_TESTS=OFF -DQC_BENCH=OFF -DQC_WERROR=ON >/dev/null
cmake --build build/web -j"$jobs"

#!/usr/bin/env bash
# Installs what is missing, builds Quillcase (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQC_TESTS=OFF -DQC_BENCH=OFF -DQC_WERROR=OFF >/dev/null
cmake --build build/release --target quillcase -j"$(nproc)"
exec build/release/quillcase "$@"

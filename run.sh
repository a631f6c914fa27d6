#!/usr/bin/env bash
# Installs what is missing, builds Quillcase (Release) and starts it.
# Usage: ./run.sh [--web]
set -euo pipefail
cd "$(dirname "$0")"
# ./run.sh --web: the web page instead, built into build/web/site and served
# on 127.0.0.1 until Ctrl+C.
if [[ "${1:-}" == "--web" ]]; then
    tools/build-web.sh
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    echo "Quillcase is served at http://127.0.0.1:$port/ : open that address in a browser (Ctrl+C stops)."
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi
tools/install-deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQC_TESTS=OFF -DQC_BENCH=OFF -DQC_WERROR=OFF >/dev/null
cmake --build build/release --target quillcase -j"$(nproc)"
exec build/release/quillcase "$@"

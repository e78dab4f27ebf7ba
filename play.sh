#!/usr/bin/env bash
# Builds the game and starts it in the folder that holds its pictures and sounds.
# With --web: builds the web page (scripts/build_web.sh) and serves it on
# 127.0.0.1 until Ctrl+C, printing the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  scripts/build_web.sh
  # A free port of the system's choosing, unless PORT names one.
  port=${PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}
  echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi
scripts/deps.sh play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF >/dev/null
cmake --build build/play -j"$(nproc)"
cd build/play/data
exec ../shell/gyrelance

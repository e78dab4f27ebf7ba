#!/usr/bin/env bash
# Builds the game and starts it in the folder that holds its pictures and sounds.
# With --web: builds the web page (scripts/build_web.sh) and serves it on
# 127.0.0.1 until Ctrl+C, printing the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  scripts/build_web.sh
  # A free port of the system's choosing, unless PORT names one. The address
  # is printed once the server listens, so that it opens at the first try.
  exec python3 - "${PORT:-0}" build/web <<'PY'
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[2])
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler)
print(f"Open http://127.0.0.1:{server.server_address[1]}/ in a browser (Ctrl+C stops the server).",
      flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
fi
scripts/deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)"
cd build/play/data
exec ../shell/gyrelance

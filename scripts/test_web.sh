#!/usr/bin/env bash
# The browser build's tests: the rules' own tests built with emcc and run
# under node through ctest (the golden replay must reach the desktop's
# digest), then the page in headless Chromium. Called by test.sh; arguments
# go to the rules' ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh test
source scripts/test_filter.sh
read_test_filter "$@"
# Debian's emcc needs Debian's acorn, which the node on PATH may not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# The test programs load their .wasm synchronously: emcc's asynchronous
# loader fetches it by URL, which node's fetch cannot do with a file path.
cmake -S . -B build/web-rules -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGYRE_PLATFORM=none \
  -DCMAKE_BUILD_TYPE=Release -DGYRE_BENCH=OFF -DGYRE_WERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DCMAKE_EXE_LINKER_FLAGS="-sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0" \
  >/dev/null
cmake --build build/web-rules -j"$(nproc)"
(cd build/web-rules && ctest --output-on-failure -j"$(nproc)" --timeout 120 "$@")

# The browser tests run as one, named BrowserPage for test.sh's -R and -E.
if ! test_selected BrowserPage; then
  exit 0
fi
# The browser tests, in headless Chromium driven by puppeteer-core at the
# versions tests/web/package-lock.json names. The harness is tried on the
# minimal emcc GL page; the game's own page, when this tree builds one.
bench/web/build_reference.sh "$root/build/web-reference"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
tests=(tests/web/harness.test.js)
if [[ -x scripts/build_web.sh ]]; then
  scripts/build_web.sh
  tests+=(tests/web/game.test.js)
fi
# A bound on the whole run: on it, the harness stops its browsers and
# servers on the way out.
timeout --signal=TERM 900 node --test "${tests[@]}"

#!/usr/bin/env bash
# The page's benchmark: the game's page (scripts/build_web.sh) against the
# minimal emcc GL page drawing the same busy screen, in headless Chromium on
# SwiftShader, in interleaved shuffled rounds (tests/web/page_bench.js):
#   load to first frame shown, game / minimal              (<= 1.25)
#   shown frames a second on the busy screen, game         (>= 50)
#   the page's files (.js, .wasm, pictures and sounds)     (< 3 MB)
# The busy screen is bench/shell/busy_frame_bench.cpp built for the page and
# served in it in place of the game. Only figures taken in one run mean
# anything on a shared machine. ROUNDS=N sets the rounds (5), LOADS=N the
# loads of each page to its first frame in a round (3).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

scripts/build_web.sh >/dev/null
bench/web/build_reference.sh "$root/build/web-reference"
cmake -S . -B build/web-bench -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DGYRE_PLATFORM=web -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=ON >/dev/null
cmake --build build/web-bench -j"$(nproc)" --target busy_frame_bench >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/page_bench.js --page build/web --reference build/web-reference \
  --busy build/web-bench/bench/shell --rounds "${ROUNDS:-5}" --loads "${LOADS:-3}"

#!/usr/bin/env bash
# The browser build's tests. The rules' own tests, built with emcc and run
# under node through ctest, must reach the same digest as on the desktop.
# Called by test.sh; arguments go to that ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh test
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

#!/usr/bin/env bash
# Builds the minimal emcc GL page (reference_page.cpp and .html, with its
# window from platform/web/reference_window_web.cpp and its pictures from
# platform/testing/reference_texture.cpp) into the folder given
# (build/web-reference by default): index.html, reference_gl.js and
# reference_gl.wasm. The pictures are served beside it by whoever opens the
# page.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/web-reference}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$out"
# The lists of the game's files as C++ includes them, which a build writes.
cmake -DGYRE_GENERATED_DIR="$out/generated" -P "$root/cmake/GameFiles.cmake"
# Optimised, and nothing but the least such a page needs: the GL 1.1
# emulation, a file system for the pictures, and the runtime calls the
# page's script makes before main.
em++ -std=c++17 -O2 -Wall -Wextra -Werror -I"$root" -I"$out/generated" \
  "$root/bench/web/reference_page.cpp" \
  "$root/platform/web/reference_window_web.cpp" "$root/platform/testing/reference_texture.cpp" \
  -o "$out/reference_gl.js" \
  -sLEGACY_GL_EMULATION=1 -sFORCE_FILESYSTEM=1 \
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
cp "$root/bench/web/reference_page.html" "$out/index.html"

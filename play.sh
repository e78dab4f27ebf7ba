#!/usr/bin/env bash
# Builds the game and starts it in the folder that holds its pictures and sounds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF >/dev/null
cmake --build build/play -j"$(nproc)"
cd build/play/data
exec ../shell/gyrelance

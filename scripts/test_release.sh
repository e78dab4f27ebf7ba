#!/usr/bin/env bash
# The tests once more in a Release build, so that a test whose outcome hangs
# on the build type (how fast something loads or ends, what the optimiser
# makes of the code) fails here at once. Every test that needs no display of
# the caller's: those that drive the real program start X servers of their
# own. The install tests (label install) build a release tree of their own
# and are left to the main pass. Called by test.sh; arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGYRE_BENCH=OFF -DGYRE_WERROR=ON >/dev/null
cmake --build build/release -j"$(nproc)"
(cd build/release && env -u DISPLAY -u WAYLAND_DISPLAY \
  ctest --output-on-failure -j"$(nproc)" -LE '^(display|install)$' "$@")

#!/usr/bin/env bash
# Configures and builds the presets named (CMakePresets.json), for the tests
# that drive another configuration's programs: ctest runs it as the setup of
# their fixture (cmake/TestFixtures.cmake), and ./test.sh before a
# configuration's own tests. CMAKE_BUILD_PARALLEL_LEVEL sets the jobs (all
# cores unless told).
#   scripts/test_build.sh PRESET...
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -gt 0 ]] || { echo "usage: scripts/test_build.sh PRESET..." >&2; exit 2; }
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
for preset in "$@"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

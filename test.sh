#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test, with a private
# X server for the tests that need a display. Arguments go to ctest; with
# -R PATTERN (or -E PATTERN) only the tests whose names match run, the Wine
# end-to-end tests (WineEndToEnd.*), the browser's (BrowserPage) and the
# fuzzer minute (PictureFuzzer) included: ./test.sh -R Orbit.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
scripts/deps.sh test
source scripts/test_filter.sh
read_test_filter "$@"

# The rules alone, with no window backend: a compiler, CMake and GoogleTest.
# Its tests include the house rules (tests/scripts): which folder includes
# which, the format, and names that live beside the Windows headers.
cmake -S . -B build/rules -DCMAKE_BUILD_TYPE=Debug -DGYRE_PLATFORM=none -DGYRE_BENCH=OFF \
  -DGYRE_WERROR=ON >/dev/null
cmake --build build/rules -j"$(nproc)"
(cd build/rules && ctest --output-on-failure -j"$(nproc)" --timeout 120 "$@")

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DGYRE_SANITIZE=ON -DGYRE_WERROR=ON >/dev/null
cmake --build build/test -j"$(nproc)"

# A private X server on a free display; -noreset keeps it from resetting when
# its last client leaves. Stopped again however the tests end.
source scripts/private_xvfb.sh
displayfile=$(mktemp)
xvfb_pid=""
trap 'stop_private_xvfb; rm -f "$displayfile"' EXIT
start_private_xvfb "$displayfile"

source scripts/sanitizer_env.sh
export_sanitizer_options "$root"

(cd build/test && ctest --output-on-failure -j"$(nproc)" "$@")
scripts/check_test_names.sh build/test
scripts/test_release.sh "$@"
scripts/test_windows.sh "$@"
scripts/test_web.sh "$@"
# The picture fuzzer for a minute, in build/fuzz with clang.
if test_selected PictureFuzzer; then
  scripts/fuzz_pictures.sh 60
fi

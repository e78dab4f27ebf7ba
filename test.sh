#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test, with a private
# X server for the tests that need a display. Arguments go to ctest
# (for example: ./test.sh -R Orbit).
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
scripts/deps.sh test

# The house rules: which folder includes which, the format, and names that
# live beside the Windows headers.
scripts/check_layers.sh
scripts/check_format.sh
scripts/check_windows_headers.sh

# The rules alone, with no window backend: a compiler, CMake and GoogleTest.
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
trap 'if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; rm -f "$displayfile"' EXIT
start_private_xvfb "$displayfile"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
# Quoted, so that a checkout whose path holds a space still finds it.
export LSAN_OPTIONS="suppressions='$root/tests/lsan.supp':print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

(cd build/test && ctest --output-on-failure -j"$(nproc)" "$@")
scripts/check_test_names.sh build/test
scripts/test_windows.sh "$@"
scripts/test_web.sh "$@"
# The picture fuzzer for a minute, in build/fuzz with clang.
scripts/fuzz_pictures.sh 60

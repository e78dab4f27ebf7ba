#!/usr/bin/env bash
# The Windows build's tests: cross-builds the programs and their tests with
# mingw-w64, runs the tests through ctest under Wine in a private prefix and
# a private X server, then drives the real gyrelance.exe under Wine from a
# Linux test program (tests/shell/wine_e2e_test.cpp). Called by test.sh;
# arguments go to the cross-build's ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/windows
host=$root/build/test

scripts/deps.sh test
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DGYRE_PLATFORM=win32 \
  -DCMAKE_BUILD_TYPE=Release -DGYRE_BENCH=ON -DGYRE_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The Linux side of the end-to-end tests, in the host test build.
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Debug -DGYRE_SANITIZE=ON -DGYRE_WERROR=ON >/dev/null
cmake --build "$host" -j"$(nproc)" --target wine_e2e_tests make_picture_table
# The table of formats with what the Linux build shows of each file; the
# cross-built tests must show the same (ImageMagick or fail).
rm -rf "$build/picture-table" && mkdir -p "$build/picture-table"
"$host/tests/platform/make_picture_table" "$build/picture-table"
export GYRE_PICTURE_TABLE=$build/picture-table

# Made once per build folder; every run after that reuses it.
export WINEPREFIX=$build/wine-prefix
scripts/wine_prefix.sh "$WINEPREFIX"
export WINEDEBUG=-all

source scripts/private_xvfb.sh
displayfile=$(mktemp)
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -f "$displayfile"
}
trap cleanup EXIT
start_private_xvfb "$displayfile"

# A warm Wine server for the many short test programs; ended again before
# the end-to-end tests, which start each of theirs afresh.
wineserver -p
(cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@")
wineserver -k 2>/dev/null || true
wineserver -w

export GYRE_WINDOWS_BUILD=$build
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
"$host/tests/shell/wine_e2e_tests"

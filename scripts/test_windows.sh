#!/usr/bin/env bash
# The Windows build's tests: cross-builds the programs and their tests with
# mingw-w64, runs the tests through ctest under Wine in a private prefix and
# a private X server, then drives the real gyrelance.exe under Wine from a
# Linux test program (tests/shell/wine_e2e_test.cpp). Called by test.sh;
# arguments go to the cross-build's ctest, and its -R and -E choose the
# end-to-end tests too.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/test_filter.sh
read_test_filter "$@"
build=$root/build/windows
host=$root/build/test

scripts/deps.sh test
# The Linux side of the end-to-end tests, and the programs' icon, in the host
# test build.
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=Debug -DGYRE_SANITIZE=ON -DGYRE_WERROR=ON >/dev/null
cmake --build "$host" -j"$(nproc)" --target wine_e2e_tests make_picture_table game_data game_icons
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DGYRE_PLATFORM=win32 \
  -DCMAKE_BUILD_TYPE=Release -DGYRE_BENCH=ON -DGYRE_WERROR=ON \
  -DGYRE_WINDOWS_ICON="$host/icons/gyrelance.ico" >/dev/null
cmake --build "$build" -j"$(nproc)"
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
  stop_private_xvfb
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
source scripts/wine_env.sh
export GYRE_WINE_SILENT_OVERRIDES=$wine_silent_overrides GYRE_WINE_PULSE_OVERRIDES=$wine_pulse_overrides
source scripts/sanitizer_env.sh
export_sanitizer_options "$root"

# The end-to-end tests the patterns choose, by their GoogleTest names.
e2e=$host/tests/shell/wine_e2e_tests
listing=$("$e2e" --gtest_list_tests) || { echo "$e2e could not list its tests" >&2; exit 1; }
names=$(awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}' <<<"$listing")
[[ -n "$names" ]] || { echo "$e2e listed no tests" >&2; exit 1; }
chosen=()
while read -r name; do
  if test_selected "$name"; then chosen+=("$name"); fi
done <<<"$names"
if [[ ${#chosen[@]} -eq 0 ]]; then
  echo "Wine end-to-end: no test matches"
else
  filter=$(IFS=:; echo "${chosen[*]}")
  "$e2e" --gtest_filter="$filter"
fi
# The setup from a silent install to a silent uninstall.
if test_selected WindowsInstaller; then
  scripts/test_windows_install.sh "$build" "$host"
fi

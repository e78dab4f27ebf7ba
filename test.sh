#!/usr/bin/env bash
# Builds every configuration of CMakePresets.json and runs its tests:
#   rules      the rules alone, and the house rules
#   test       everything with the sanitizers, on private X servers, and with
#              it the Wine end-to-end tests, the Windows setup, the page in
#              the browser and the fuzzer minute, whose fixtures build the
#              Windows cross-build, the page and the fuzzer
#   release    the tests once more in a Release build
#   windows    the cross-built tests under Wine
#   web-tests  the rules' tests built with emcc, under node
# Arguments go to every ctest: ./test.sh -R OrbitTest, -L wine, -E Fuzzer.
# Given some, a configuration whose last build has no test they choose is not
# built again, and when no configuration has one the run fails, saying so.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
# Every temporary folder of the run lives in one, which the next run clears.
rm -rf build/tmp
mkdir -p build/tmp
export TMPDIR=$PWD/build/tmp
# Only the servers the tests start themselves, never the caller's desktop.
unset DISPLAY WAYLAND_DISPLAY
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

chosen_total=0
# How many tests of the preset's folder the arguments choose; 0 when the
# folder has no build yet.
chosen_in() {
  local preset=$1
  shift
  [[ -f build/$preset/CTestTestfile.cmake ]] || { echo 0; return; }
  ctest --preset "$preset" -N "$@" 2>/dev/null | sed -n 's/^Total Tests: //p' | grep . || echo 0
}
run_preset() {
  local preset=$1 chosen
  shift
  # Only a folder the preset itself configured, with its tests, is trusted
  # (a packager's build/release may hold a build without them).
  if [[ $# -gt 0 && -f build/$preset/CTestTestfile.cmake ]] &&
    grep -q '^GYRE_TESTS:BOOL=ON$' "build/$preset/CMakeCache.txt" && [[ $(chosen_in "$preset" "$@") -eq 0 ]]; then
    echo "== $preset: its last build has no test that '$*' chooses"
    return 0
  fi
  echo "== $preset"
  scripts/test_build.sh "$preset"
  chosen=$(chosen_in "$preset" "$@")
  if [[ $# -gt 0 && $chosen -eq 0 ]]; then
    echo "== $preset: no test that '$*' chooses"
    return 0
  fi
  ctest --preset "$preset" -j "$CMAKE_BUILD_PARALLEL_LEVEL" "$@"
  chosen_total=$((chosen_total + chosen))
}

run_preset rules "$@"
run_preset test "$@"
# Every row of a parameterised suite has a name -R can aim at.
scripts/check_test_names.sh build/test
run_preset release "$@"
run_preset windows "$@"
run_preset web-tests "$@"
if [[ $chosen_total -eq 0 ]]; then
  echo "no test in any configuration matches '$*': nothing was tested" >&2
  exit 1
fi
echo "== every test passed: $chosen_total, with their fixtures, in all the configurations"

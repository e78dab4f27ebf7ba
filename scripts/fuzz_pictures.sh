#!/usr/bin/env bash
# Fuzzes the game's picture path for SECONDS (default 60): builds the
# libFuzzer target with clang in build/fuzz (the fuzz preset), seeds it with the tests' sample
# and malformed pictures, and runs it with bounds on memory and time. Fails on
# a crash, a sanitizer report, a leak, a timeout or an allocation over 256 MB;
# the input that failed is copied into tests/platform/picture_regressions/,
# which the normal tests replay (commit it with the fix).
#   FUZZ_JOBS=N runs N processes side by side (default 1);
#   FUZZ_WORK=DIR keeps corpus, seeds and findings there (default build/fuzz),
#   so that a long run and the test command's short one do not meet.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
work=${FUZZ_WORK:-build/fuzz}

scripts/test_build.sh fuzz >/dev/null
build=build/fuzz/fuzz

rm -rf "$work/seeds" "$work/artifacts"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
"$build/make_fuzz_seeds" "$work/seeds" >/dev/null
# A copy of its own, so a rebuild meanwhile cannot change what a run executes.
fuzzer=$work/fuzz_pictures.run
cp "$build/fuzz_pictures" "$fuzzer"
# JPEG kinds the tests' own encoder does not write, when ImageMagick is there.
if command -v convert >/dev/null 2>&1; then
  for kind in "progressive:-interlace Plane" "cmyk:-colorspace CMYK" \
    "arithmetic:-define jpeg:arithmetic-coding=true" "subsampled:-sampling-factor 2x2"; do
    # shellcheck disable=SC2086 # the options are words on purpose
    convert "$work/seeds/bmp24.bmp" ${kind#*:} "$work/seeds/convert_${kind%%:*}.jpg" 2>/dev/null || true
  done
fi
for kept in tests/platform/picture_regressions/*; do
  [[ -f $kept && $kept != *.md ]] && cp "$kept" "$work/seeds/"
done

# A small quarantine keeps freed memory from counting against the bound, and
# an allocation over it is refused rather than fatal.
source scripts/sanitizer_env.sh
export_sanitizer_options "$root"
export ASAN_OPTIONS="$ASAN_OPTIONS:allocator_may_return_null=1:quarantine_size_mb=16"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=256 -malloc_limit_mb=256
  -max_len=65536 -dict=fuzz/pictures.dict -artifact_prefix="$work/artifacts/"
  -print_final_stats=1)
status=0
# The fuzzer ends with this script, however the run ends.
if [[ $jobs -gt 1 ]]; then
  setpriv --pdeathsig TERM -- "$fuzzer" "${options[@]}" -fork="$jobs" -ignore_crashes=0 \
    "$work/corpus" "$work/seeds" >"$work/fuzz.log" 2>&1 || status=$?
else
  setpriv --pdeathsig TERM -- "$fuzzer" "${options[@]}" "$work/corpus" "$work/seeds" \
    >"$work/fuzz.log" 2>&1 || status=$?
fi
grep -E "^(#[0-9]+ +DONE|stat::|Done )" "$work/fuzz.log" || tail -n 5 "$work/fuzz.log"

found=0
for artifact in "$work"/artifacts/*; do
  [[ -e $artifact ]] || continue
  case $(basename "$artifact") in
    crash-*|leak-*|timeout-*|oom-*|malloc-*)
      cp "$artifact" tests/platform/picture_regressions/
      echo "fuzz finding: tests/platform/picture_regressions/$(basename "$artifact")" >&2
      found=1
      ;;
  esac
done
if [[ $status -ne 0 || $found -ne 0 ]]; then
  echo "picture fuzzer failed (status $status); see $root/$work/fuzz.log" >&2
  exit 1
fi
echo "picture fuzzer: no findings in ${seconds}s"

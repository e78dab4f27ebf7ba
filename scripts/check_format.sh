#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as clang-format (.clang-format)
# would write it, and names the files.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source_files.sh
need_tool clang-format
files=()
list_sources files '*.cpp' '*.h'
# One run over every file; it names each file it would change.
status=0
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
  <<<"$report" | LC_ALL=C sort -u)
if [[ ${#bad[@]} -gt 0 ]]; then
  printf 'not formatted: %s\n' "${bad[@]}"
  echo "run: clang-format -i ${bad[*]}"
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "clang-format failed:" >&2
  echo "$report" >&2
  exit 1
fi
echo "format: ${#files[@]} files ($sources_from) as clang-format writes them"

#!/usr/bin/env bash
# Fails when a tracked C++ file is not as clang-format (.clang-format) would
# write it, and names the files.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
bad=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if [[ ${#bad[@]} -gt 0 ]]; then
  printf 'not formatted: %s\n' "${bad[@]}"
  echo "run: clang-format -i ${bad[*]}"
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"

#!/usr/bin/env bash
# Fails when a test in the given build folder has no name a person can aim
# `ctest -R` at: a row named by GoogleTest's dump of its bytes (which holds
# pointers and so changes from build to build), or by its bare index. Every
# parameterised suite names its rows (tests/support/row_names.h) and its
# discovery passes NO_PRETTY_VALUES.
set -euo pipefail
build=${1:?usage: check_test_names.sh BUILD_FOLDER}
names=$(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')
# No test listed means a wrong folder or a broken listing, not good names.
[[ -n "$names" ]] || { echo "test names: ctest lists no test in $build" >&2; exit 1; }
bad=$(grep -E 'GetParam|TypeParam|/[0-9]+$' <<<"$names" || true)
if [[ -n "$bad" ]]; then
  echo "tests without a readable name in $build:"
  echo "$bad"
  exit 1
fi
echo "test names: every row in $build is named"

# shellcheck shell=bash
# Sourced by test.sh and scripts/test_windows.sh. The tests that run outside
# ctest (the Wine end-to-end tests, the fuzzer minute) obey the same -R and
# -E patterns as ctest's own tests.
#
# read_test_filter ARGS... takes the patterns out of ctest's arguments.
read_test_filter() {
  test_include=""
  test_exclude=""
  while [[ $# -gt 0 ]]; do
    case "$1" in
      -R | --tests-regex)
        [[ $# -ge 2 ]] || { echo "$0: $1 wants a pattern" >&2; return 1; }
        test_include=$2
        shift
        ;;
      -E | --exclude-regex)
        [[ $# -ge 2 ]] || { echo "$0: $1 wants a pattern" >&2; return 1; }
        test_exclude=$2
        shift
        ;;
    esac
    shift
  done
}

# test_selected NAME: whether the test of that name runs under the patterns.
test_selected() {
  if [[ -n "$test_include" ]] && ! grep -Eq -- "$test_include" <<<"$1"; then
    return 1
  fi
  if [[ -n "$test_exclude" ]] && grep -Eq -- "$test_exclude" <<<"$1"; then
    return 1
  fi
  return 0
}

# shellcheck shell=bash
# Sourced by the scripts that run the sanitizer builds' programs.
#
# export_sanitizer_options ROOT exports the options every such run shares,
# with the leak suppressions of the tree at ROOT. The suppressions' path is
# quoted, so that a tree whose path holds a space (or a colon) still finds
# them; the sanitizers' own parser has no escape for a quote in it.
export_sanitizer_options() {
  local root=$1
  if [[ "$root" == *\'* ]]; then
    echo "$0: the sanitizers cannot be given a path holding a quote: $root" >&2
    return 1
  fi
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions='$root/tests/lsan.supp':print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

# shellcheck shell=bash
# Sourced by the house-rule checks, from the top of the tree.
#
# list_sources ARRAY PATTERN... fills ARRAY with the tree's files whose paths
# match a PATTERN ('*.cpp', 'game/*.cpp'; a * also crosses folders), relative
# to the top. In a git checkout with git at hand these are the tracked files;
# without git, or in an unpacked source tarball, every file under the tree
# outside the build folders and hidden ones. It says which, and fails when it
# finds none: a check that reads no file proves nothing.
list_sources() {
  local -n list_sources_out=$1
  shift
  local listing top
  list_sources_out=()
  top=$(git rev-parse --show-toplevel 2>/dev/null || true)
  if [[ -n "$top" && "$top" -ef "$PWD" ]]; then
    if ! listing=$(git ls-files -- "$@"); then
      echo "$0: git could not list the files" >&2
      return 1
    fi
    sources_from="tracked by git"
  else
    local names=() p
    for p in "$@"; do
      names+=(-o -path "./$p")
    done
    if ! listing=$(find . \( -path './build*' -o -path './.*' -o -name node_modules \) -prune -o -type f \
      \( "${names[@]:1}" \) -print); then
      echo "$0: find could not list the files" >&2
      return 1
    fi
    # shellcheck disable=SC2001 # a prefix off every line
    listing=$(sed 's|^\./||' <<<"$listing" | LC_ALL=C sort)
    # shellcheck disable=SC2034 # the callers' to say
    sources_from="found under the tree, no git checkout here"
  fi
  if [[ -n "$listing" ]]; then
    mapfile -t list_sources_out <<<"$listing"
  fi
  if [[ ${#list_sources_out[@]} -eq 0 ]]; then
    echo "$0: no file matches $* in $PWD: nothing to check" >&2
    return 1
  fi
}

# need_tool NAME fails, saying so, when NAME is not on the PATH.
need_tool() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "$0: $1 is not installed (scripts/deps.sh test installs it)" >&2
  return 1
}

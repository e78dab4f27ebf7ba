#!/usr/bin/env bash
# The scripts that keep the house rules, tried where they are most likely to
# pass without checking: in an unpacked source tarball, in a checkout with git
# missing from the PATH, in a tree with nothing to check, and from a folder
# whose path holds a space. ctest runs one case per test:
#   house_scripts_test.sh CASE SOURCE_TREE
set -euo pipefail
case_name=$1
source_tree=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
checks=(check_layers check_format check_windows_headers check_shell check_javascript)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# A copy of the tree's sources, as a tarball would unpack them: no .git, no
# build folders, in a folder whose path holds a space.
unpack_copy() {
  local dest="$scratch/unpacked source"
  mkdir -p "$dest"
  tar -C "$source_tree" --exclude='./build*' --exclude=./.git --exclude=./out \
    --exclude=node_modules -cf - . | tar -C "$dest" -xf -
  # The JavaScript check's pinned tools, as installed here.
  if [[ -d "$source_tree/tests/web/node_modules" ]]; then
    ln -s "$source_tree/tests/web/node_modules" "$dest/tests/web/node_modules"
  fi
  echo "$dest"
}

# A PATH on which every program of the current one is found but git.
path_without_git() {
  local farm="$scratch/no git" dir out=""
  local -a dirs
  IFS=: read -r -a dirs <<<"$PATH"
  for dir in "${dirs[@]}"; do
    if [[ -e "$dir/git" ]]; then
      local copy
      copy="$farm/$(printf '%s' "$dir" | tr / _)"
      if [[ ! -d "$copy" ]]; then
        mkdir -p "$copy"
        ln -s "$dir"/* "$copy/"
        rm "$copy/git"
      fi
      dir=$copy
    fi
    out=${out:+$out:}$dir
  done
  PATH=$out command -v git >/dev/null && fail "git is still on the PATH made without it"
  echo "$out"
}

# run_check TREE SCRIPT [ENV...]: runs one check of TREE, output in
# $scratch/out, its status in $status.
run_check() {
  local tree=$1 script=$2
  shift 2
  status=0
  env "$@" bash "$tree/scripts/$script.sh" >"$scratch/out" 2>&1 || status=$?
}

expect_pass_from() {
  local tree=$1 lister=$2
  shift 2
  for check in "${checks[@]}"; do
    run_check "$tree" "$check" "$@"
    [[ $status -eq 0 ]] || { cat "$scratch/out" >&2; fail "$check failed in $tree"; }
    grep -q "($lister" "$scratch/out" || { cat "$scratch/out" >&2; fail "$check did not list its files $lister"; }
    # A count of files, and never none.
    grep -Eq ' [1-9][0-9]* files' "$scratch/out" || { cat "$scratch/out" >&2; fail "$check named no count"; }
    echo "$check: $(tail -n1 "$scratch/out")"
  done
}

expect_fail_loudly() {
  local tree=$1 why=$2
  shift 2
  for check in "${checks[@]}"; do
    run_check "$tree" "$check" "$@"
    [[ $status -ne 0 ]] || { cat "$scratch/out" >&2; fail "$check passed $why"; }
    grep -Eq 'nothing to check|no C\+\+ file' "$scratch/out" ||
      { cat "$scratch/out" >&2; fail "$check failed $why without saying it found nothing"; }
    echo "$check fails $why: $(head -n1 "$scratch/out")"
  done
}

case "$case_name" in
  ChecksReadAnUnpackedTarball)
    tree=$(unpack_copy)
    expect_pass_from "$tree" "found under the tree"
    ;;

  ChecksReadACheckoutWithoutGit)
    tree=$(unpack_copy)
    git -C "$tree" init -q
    git -C "$tree" add -A
    expect_pass_from "$tree" "tracked by git"
    expect_pass_from "$tree" "found under the tree" PATH="$(path_without_git)"
    ;;

  ChecksFailOnATreeWithNothingToCheck)
    tree="$scratch/empty tree"
    mkdir -p "$tree"
    cp -r "$source_tree/scripts" "$tree/"
    # The shell check always has the scripts it lives among to read.
    checks=(check_layers check_format check_windows_headers check_javascript)
    expect_fail_loudly "$tree" "outside a checkout"
    expect_fail_loudly "$tree" "without git" PATH="$(path_without_git)"
    git -C "$tree" init -q
    expect_fail_loudly "$tree" "in a checkout that tracks nothing"
    ;;

  ChecksFindFaultsWithoutGit)
    # Each check, on a copy with a fault of its kind, finds it by itself.
    nogit=$(path_without_git)
    while IFS='|' read -r check file text; do
      tree=$(unpack_copy)
      printf '%b' "$text" >"$tree/$file"
      run_check "$tree" "$check" PATH="$nogit"
      [[ $status -ne 0 ]] || { cat "$scratch/out" >&2; fail "$check missed $file"; }
      grep -q "zz_fault" "$scratch/out" || { cat "$scratch/out" >&2; fail "$check did not name $file"; }
      echo "$check finds $file"
      rm -rf "$tree"
    done <<'FAULTS'
check_layers|game/zz_fault.h|#pragma once\n#include "shell/program.h"\n
check_layers|platform/win32/zz_fault.cpp|#include <windows.h>\n
check_format|game/zz_fault.cpp|int  Misformatted( ){return 1;}\n
check_windows_headers|graphics/zz_fault.cpp|#include <windows.h>\nint near = 0;\n
check_shell|scripts/zz_fault.sh|#!/usr/bin/env bash\nrm -rf $1/*\n
check_javascript|tests/web/zz_fault.js|'use strict';\nmodule.exports = { later: () => undefinedName };\n
FAULTS
    ;;

  SoakRefusesARunTooShortToMeasure)
    for args in "20 5" "0 0" "39 1"; do
      status=0
      # shellcheck disable=SC2086 # two words on purpose
      bash "$source_tree/scripts/soak.sh" $args >"$scratch/out" 2>&1 || status=$?
      [[ $status -ne 0 ]] || { cat "$scratch/out" >&2; fail "soak.sh $args ran"; }
      grep -q "cannot be measured" "$scratch/out" || { cat "$scratch/out" >&2; fail "soak.sh $args said no why"; }
      echo "soak.sh $args: $(head -n1 "$scratch/out")"
    done
    ;;

  PackWindowsSaysWhatItNeeds)
    # Run alone or on folders that are no builds, it says what it wants
    # instead of stopping on a variable it never got.
    mkdir -p "$scratch/empty"
    for args in "" "$scratch/empty" "$scratch/empty $scratch/empty $scratch/out-folder"; do
      status=0
      # shellcheck disable=SC2086 # the words on purpose
      bash "$source_tree/scripts/pack_windows.sh" $args >"$scratch/out" 2>&1 || status=$?
      [[ $status -ne 0 ]] || { cat "$scratch/out" >&2; fail "pack_windows.sh $args packed"; }
      grep -q "unbound variable" "$scratch/out" && { cat "$scratch/out" >&2; fail "pack_windows.sh $args stopped unasked"; }
      grep -qE "^usage: |is no Windows build" "$scratch/out" || { cat "$scratch/out" >&2; fail "pack_windows.sh $args said no why"; }
      [[ ! -e "$scratch/out-folder" ]] || fail "pack_windows.sh $args made its output folder"
      echo "pack_windows.sh ${args:-(alone)}: $(head -n1 "$scratch/out")"
    done
    ;;

  SanitizerOptionsFromAPathWithASpace)
    # A program that leaks on purpose, run with the shared options of a tree
    # whose path holds a space: it passes only when the sanitizers parse the
    # options and read the suppressions from that path.
    tree="$scratch/a tree: with space"
    mkdir -p "$tree/tests" "$tree/scripts"
    cp "$source_tree/scripts/sanitizer_env.sh" "$tree/scripts/"
    cp "$source_tree/tests/lsan.supp" "$tree/tests/"
    cat >"$scratch/leak.cpp" <<'CPP'
#include <cstdlib>
// Sixteen blocks, each dropped at once: a register or a stale stack slot may
// still point at the last one when the leak check runs, never at them all.
__attribute__((noinline)) void GyreLeakOnPurpose() {
    for (int i = 0; i < 16; ++i) {
        void* volatile block = std::malloc(64);
        (void)block;
    }
}
int main() { GyreLeakOnPurpose(); return 0; }
CPP
    g++ -g -O0 -fno-omit-frame-pointer -fsanitize=address,undefined "$scratch/leak.cpp" -o "$scratch/leak"
    source "$tree/scripts/sanitizer_env.sh"
    export_sanitizer_options "$tree"
    status=0
    "$scratch/leak" >"$scratch/out" 2>&1 || status=$?
    [[ $status -ne 0 ]] || fail "the leak went unseen: the program proves nothing"
    grep -q "expected '='" "$scratch/out" && { cat "$scratch/out" >&2; fail "the options did not parse"; }
    grep -q "LeakSanitizer: detected memory leaks" "$scratch/out" ||
      { cat "$scratch/out" >&2; fail "no leak report"; }
    echo "leak:GyreLeakOnPurpose" >>"$tree/tests/lsan.supp"
    status=0
    "$scratch/leak" >"$scratch/out" 2>&1 || status=$?
    [[ $status -eq 0 ]] || { cat "$scratch/out" >&2; fail "the suppressions in '$tree' were not read"; }
    echo "options parse and suppressions are read from '$tree'"
    ;;

  *) fail "no case named $case_name" ;;
esac

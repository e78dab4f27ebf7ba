#!/usr/bin/env bash
# Compiles every file above the platform layer with the mingw-w64 compiler
# against the Windows headers, syntax only: our names must live beside
# theirs (<GL/gl.h> there pulls in <windows.h>).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/source_files.sh
cxx=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
need_tool "$cxx"
files=()
list_sources files 'game/*.cpp' 'graphics/*.cpp' 'sound/*.cpp' 'shell/*.cpp'
# The warnings of every build of ours.
mapfile -t warnings < <(grep '^-' cmake/warning_flags.txt)
[[ ${#warnings[@]} -gt 0 ]] || { echo "no warning flags in cmake/warning_flags.txt" >&2; exit 1; }
# The lists of the game's files as C++ includes them, which a build writes.
generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT
cmake -DGYRE_GENERATED_DIR="$generated" -P cmake/GameFiles.cmake
flags=(-std=c++17 -fsyntax-only -Werror "${warnings[@]}" -I. -I"$generated")
printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -I{} "$cxx" "${flags[@]}" {}
echo "windows headers: ${#files[@]} files ($sources_from) compile beside them"

#!/usr/bin/env bash
# Cross-builds the Windows game with mingw-w64 in release trees of its own
# and packs build/gyrelance-<version>-windows-x64.zip and
# build/gyrelance-<version>-setup.exe (scripts/pack_windows.sh).
#
# The pictures, sounds and the programs' icon come from a Linux build of the
# project's own generators: they cannot run in the cross-build, and so the
# Windows game carries the very files the Linux game uses.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cross=$root/build/windows-release
data=$root/build/play

scripts/deps.sh zip # mingw-w64, zip and nsis, beside what the generators need
# The play preset's generators, then the windows-release preset, whose
# programs carry the icon they drew.
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)" --target game_data game_icons
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release -j"$(nproc)"
scripts/pack_windows.sh "$cross" "$data" build | sed "s|^$root/||"

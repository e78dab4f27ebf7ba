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
data=$root/build/windows-data

scripts/deps.sh zip # mingw-w64, zip and nsis, beside what the generators need
cmake -S . -B "$data" -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF >/dev/null
cmake --build "$data" -j"$(nproc)" --target game_data game_icons
cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DGYRE_PLATFORM=win32 \
  -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF \
  -DGYRE_WINDOWS_ICON="$data/icons/gyrelance.ico" >/dev/null
cmake --build "$cross" -j"$(nproc)" --target gyrelance gyrelance_fullscreen
scripts/pack_windows.sh "$cross" "$data" build | sed "s|^$root/||"

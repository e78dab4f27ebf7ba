#!/usr/bin/env bash
# Cross-builds the Windows game with mingw-w64 and packs
# build/gyrelance-<version>-windows-x64.zip: gyrelance.exe, the companion
# gyrelance-fullscreen.exe, the game's pictures and sounds and README.txt.
#
# The pictures and sounds come from a Linux build of the project's own
# generators: they cannot run in the cross-build, and so the zip carries the
# very files the Linux game uses.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cross=$root/build/windows-release
data=$root/build/windows-data

scripts/deps.sh zip # mingw-w64 and zip, beside what the generators need
version=$(sed -n 's/^project(Gyrelance VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n "$version" ]] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }

cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DGYRE_PLATFORM=win32 \
  -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF >/dev/null
cmake --build "$cross" -j"$(nproc)" --target gyrelance gyrelance_fullscreen
cmake -S . -B "$data" -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF >/dev/null
cmake --build "$data" -j"$(nproc)" --target game_data

name=gyrelance-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
cp "$cross/shell/gyrelance.exe" "$cross/platform/win32/gyrelance-fullscreen.exe" "$stage/$name/"
x86_64-w64-mingw32-strip "$stage/$name"/*.exe
cp "$data"/data/*.bmp "$data"/data/*.wav "$stage/$name/"
# Windows' Notepad wants CRLF line ends.
sed "s/@VERSION@/$version/; s/\$/\r/" scripts/windows_readme.txt >"$stage/$name/README.txt"
rm -f "build/$name.zip"
(cd "$stage" && zip -q -r -X "$root/build/$name.zip" "$name")
echo "build/$name.zip"

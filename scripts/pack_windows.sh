#!/usr/bin/env bash
# Packs the Windows game from a cross-build and a host build that are built
# already, into OUT:
#   gyrelance-<version>-windows-x64.zip  gyrelance.exe, the companion
#     gyrelance-fullscreen.exe, the game's pictures and sounds, LICENSE.txt
#     and README.txt, for players who want no installer;
#   gyrelance-<version>-setup.exe        the same files behind an NSIS
#     installer (packaging/windows/gyrelance.nsi).
#   scripts/pack_windows.sh CROSS_BUILD HOST_BUILD OUT
# The host build gives the pictures, sounds and the icon (targets game_data
# and game_icons); scripts/build_windows.sh makes both builds and calls this.
set -euo pipefail
if [[ $# -ne 3 ]]; then
  echo "usage: scripts/pack_windows.sh CROSS_BUILD HOST_BUILD OUT" >&2
  echo "(scripts/build_windows.sh makes both builds and calls this)" >&2
  exit 2
fi
for program in "$1/shell/gyrelance.exe" "$1/platform/win32/gyrelance-fullscreen.exe"; do
  [[ -f "$program" ]] || { echo "pack_windows.sh: $1 is no Windows build: no $program" >&2; exit 1; }
done
for file in "$2/data/fish.bmp" "$2/data/shoot.wav"; do
  [[ -f "$file" ]] || { echo "pack_windows.sh: $2 is no host build with the game's files: no $file" >&2; exit 1; }
done
cross=$(realpath "$1")
host=$(realpath "$2")
mkdir -p "$3"
out=$(realpath "$3")
cd "$(dirname "$0")/.."
version=$(<"$cross/version.txt")

name=gyrelance-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
cp "$cross/shell/gyrelance.exe" "$cross/platform/win32/gyrelance-fullscreen.exe" "$stage/$name/"
x86_64-w64-mingw32-strip "$stage/$name"/*.exe
cp "$host"/data/*.bmp "$host"/data/*.wav "$stage/$name/"
# Windows' Notepad wants CRLF line ends.
sed "s/@VERSION@/$version/g; s/\$/\r/" scripts/windows_readme.txt >"$stage/$name/README.txt"
sed 's/$/\r/' LICENSE >"$stage/$name/LICENSE.txt"
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")

# The installer's file lists, from what was staged: the installer, the
# uninstaller and the zip never disagree.
: >"$stage/files.install"
: >"$stage/files.remove"
for file in "$stage/$name"/*; do
  base=$(basename "$file")
  echo "File \"$stage/$name/$base\"" >>"$stage/files.install"
  echo "Delete \"\$INSTDIR\\$base\"" >>"$stage/files.remove"
done
# The game window's caption, by which setup and uninstall find a running game.
caption=$(sed 's/^"//; s/"$//' shell/window_title.txt)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage/$name" -DFILES="$stage/files" \
  -DOUTFILE="$out/gyrelance-$version-setup.exe" -DICON="$host/icons/gyrelance.ico" \
  -DCAPTION="$caption" packaging/windows/gyrelance.nsi >/dev/null
echo "$out/$name.zip"
echo "$out/gyrelance-$version-setup.exe"

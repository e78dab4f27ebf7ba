#!/usr/bin/env bash
# The Windows installer as a player meets it, under Wine: packs the zip and
# the setup from the test builds, installs silently into a fresh prefix, and
# checks every file, both shortcuts (read back with lnkinfo), the entry under
# installed programs, the icon, version details and manifest of the installed
# programs (wrestool), the game started the way its shortcut starts it (its
# title on screen, its window's icon), then that a silent uninstall leaves
# nothing behind. Called by scripts/test_windows.sh with DISPLAY on a private
# X server and WINEPREFIX a ready prefix, which is copied, never changed.
#   scripts/test_windows_install.sh CROSS_BUILD HOST_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cross=$1
host=$2
template=$WINEPREFIX
version=$(<"$cross/version.txt")
started=$(date +%s%N)

work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# Polls a command for up to 60 s: a later machine may be slow.
wait_for() {
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

scripts/pack_windows.sh "$cross" "$host" "$work/out" >/dev/null
zip=$work/out/gyrelance-$version-windows-x64.zip
setup=$work/out/gyrelance-$version-setup.exe
unzip -q "$zip" -d "$work/zip"
shipped=$work/zip/gyrelance-$version-windows-x64

# The zip: the programs, every picture and sound the game reads, the licence.
mapfile -t game_files < <(cat game/picture_files.txt game/sound_files.txt)
[[ ${#game_files[@]} -gt 0 ]] || fail "game/picture_files.txt and sound_files.txt name no files"
for file in gyrelance.exe gyrelance-fullscreen.exe README.txt "${game_files[@]}"; do
  [[ -f "$shipped/$file" ]] || fail "the zip has no $file"
done
if ! diff <(tr -d '\r' <"$shipped/LICENSE.txt") LICENSE >/dev/null; then
  fail "the zip's LICENSE.txt is not the licence"
fi

source scripts/wine_env.sh
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=$wine_silent_overrides
cp -a "$template" "$WINEPREFIX"
drive=$WINEPREFIX/drive_c
installed=$drive/Program\ Files/Gyrelance
win_installed='C:\Program Files\Gyrelance'
start_menu_lnk=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Gyrelance.lnk
desktop_lnk=$drive/users/Public/Desktop/Gyrelance.lnk
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gyrelance'

# Every file and registry key of the prefix, to compare after the uninstall.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c | sort && grep -h '^\[' system.reg user.reg | sed 's/\] [0-9]*$/]/' | sort)
}
wineserver -w
snapshot >"$work/before"

# --- Silent install.
status=0
wine "$setup" /S </dev/null >/dev/null 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the silent install ended with $status"
for file in "$shipped"/*; do
  cmp -s "$file" "$installed/$(basename "$file")" || fail "$(basename "$file") is not installed as shipped"
done
[[ -f "$installed/uninstall.exe" ]] || fail "no uninstaller"

# --- Both shortcuts start gyrelance.exe in the install folder.
for lnk in "$start_menu_lnk" "$desktop_lnk"; do
  if [[ ! -f "$lnk" ]]; then
    fail "no shortcut $lnk"
    continue
  fi
  info=$(lnkinfo "$lnk" | tr -d '\r')
  target=$(sed -n 's/^\tLocal path\t*: //p' <<<"$info")
  folder=$(sed -n 's/^\tWorking directory\t*: //p' <<<"$info")
  [[ "$target" == "$win_installed\\gyrelance.exe" ]] || fail "$(basename "$lnk") points at '$target'"
  [[ "$folder" == "$win_installed" ]] || fail "$(basename "$lnk") starts in '$folder'"
done

# --- The entry under installed programs.
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' || true)
value_of() { awk -v n="$1" '$1 == n {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}' <<<"$entry"; }
[[ "$(value_of DisplayName)" == Gyrelance ]] || fail "DisplayName is '$(value_of DisplayName)'"
[[ "$(value_of DisplayVersion)" == "$version" ]] || fail "DisplayVersion is '$(value_of DisplayVersion)'"
[[ "$(value_of Publisher)" == "The Gyrelance developers" ]] || fail "Publisher is '$(value_of Publisher)'"
[[ "$(value_of DisplayIcon)" == "$win_installed\\gyrelance.exe,0" ]] ||
  fail "DisplayIcon is '$(value_of DisplayIcon)'"
[[ "$(value_of UninstallString)" == "\"$win_installed\\uninstall.exe\"" ]] ||
  fail "UninstallString is '$(value_of UninstallString)'"
[[ "$(value_of QuietUninstallString)" == "\"$win_installed\\uninstall.exe\" /S" ]] ||
  fail "QuietUninstallString is '$(value_of QuietUninstallString)'"
# In KB; what du counts, give or take the file system's blocks.
size_kb=$(($(value_of EstimatedSize)))
du_kb=$(du -sk --apparent-size "$installed" | cut -f1)
((size_kb * 10 >= du_kb * 9 && size_kb * 10 <= du_kb * 11)) ||
  fail "EstimatedSize is $size_kb KB, the folder $du_kb KB"

# --- Icon, version details and manifest of both installed programs.
ico_pixels() { # the pixels of every entry of an .ico, one digest a line
  local ico=$1 n i
  n=$(icotool -l "$ico" | wc -l)
  for i in $(seq 1 "$n"); do
    icotool -x -i "$i" -o "$work/entry.png" "$ico" && convert "$work/entry.png" -depth 8 rgba:- | md5sum
  done
}
ico_pixels "$host/icons/gyrelance.ico" >"$work/icon.want"
version_string() { # the value of a string in a raw version resource
  iconv -f UTF-16LE -t UTF-8 <"$1" 2>/dev/null | tr '\0' '\n' | grep -av '^$' |
    awk -v key="$2" 'found {print; exit} $0 ~ key "$" {found = 1}'
}
IFS=. read -r major minor patch <<<"$version"
fixed_version=$(printf '%08x %08x' $((major << 16 | minor)) $((patch << 16)))
for exe in gyrelance.exe gyrelance-fullscreen.exe; do
  wrestool -x -t 14 "$installed/$exe" >"$work/got.ico" 2>/dev/null || true
  ico_pixels "$work/got.ico" >"$work/icon.got" 2>/dev/null || true
  cmp -s "$work/icon.want" "$work/icon.got" || fail "$exe does not carry the fish icon at every side"
  wrestool -x --raw -t 16 "$installed/$exe" >"$work/version" 2>/dev/null || true
  [[ "$(version_string "$work/version" ProductVersion)" == "$version" ]] || fail "$exe: ProductVersion"
  [[ "$(version_string "$work/version" FileVersion)" == "$version" ]] || fail "$exe: FileVersion"
  [[ "$(version_string "$work/version" OriginalFilename)" == "$exe" ]] || fail "$exe: OriginalFilename"
  [[ "$(version_string "$work/version" ProductName)" == Gyrelance ]] || fail "$exe: ProductName"
  [[ "$(version_string "$work/version" CompanyName)" == "The Gyrelance developers" ]] || fail "$exe: CompanyName"
  [[ -n "$(version_string "$work/version" FileDescription)" ]] || fail "$exe: no FileDescription"
  [[ "$(version_string "$work/version" LegalCopyright)" == *"MIT License"* ]] || fail "$exe: LegalCopyright"
  # The binary file version Explorer's Details page shows, after its signature.
  od -An -tx4 -v "$work/version" | tr -s ' ' '\n' | grep -A3 '^feef04bd$' | sed -n 3,4p |
    paste -sd' ' | grep -qx "$fixed_version" || fail "$exe: the binary file version is not $version"
  wrestool -x --raw -t 24 -n 1 "$installed/$exe" >"$work/manifest" 2>/dev/null || true
  grep -q 'requestedExecutionLevel level="asInvoker"' "$work/manifest" || fail "$exe: manifest not asInvoker"
  [[ $(grep -c '<supportedOS Id=' "$work/manifest") -eq 4 ]] || fail "$exe: manifest names not Windows 7 to 11"
  ! grep -qi 'dpiAware' "$work/manifest" || fail "$exe: the manifest declares DPI awareness"
done

# --- Started through the Start-menu shortcut itself (start opens it as
# Explorer does, in the shortcut's working folder), from another folder. Then
# the title on screen and, in the window's icon, the fish at 32 and 16 px.
# The caption as a pattern, from the one file that holds it.
caption="^$(sed 's/^"//; s/"$//; s/[][\.*^$()+?{}|]/\\&/g' shell/window_title.txt)\$"
(cd / && exec wine start "$(winepath -w "$start_menu_lnk")" </dev/null >/dev/null 2>&1) &
window=""
# The title picture is drawn 1:1, its left edge at x 64 of the playfield and
# its top 32 rows above the client area.
title_points=(320,240 100,100 500,400 200,50)
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null; }
shows_title() {
  window=$(xdotool search --name "$caption" 2>/dev/null | head -n1)
  [[ -n "$window" ]] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # Wine's own frame: equal sides, the caption bar on top.
  local border=$(((WIDTH - 640) / 2)) point x y
  local left=$((X + border)) top=$((Y + HEIGHT - 480 - border))
  import -window root "$work/shot.png" 2>/dev/null || return 1
  [[ "$(pixel "$work/shot.png" $((left + 4)) $((top + 470)))" == "srgb(0,0,76)" ]] || return 1
  for point in "${title_points[@]}"; do
    x=${point%,*} y=${point#*,}
    [[ "$(pixel "$work/shot.png" $((left + x)) $((top + y)))" == \
      "$(pixel "$installed/titlescreen.bmp" $((x - 64)) $((y + 32)))" ]] || return 1
  done
}
if ! wait_for shows_title; then
  fail "started by its shortcut, the game shows no title$(xdotool search --name '^Error$' >/dev/null 2>&1 && echo ' (an error box)')"
else
  xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr ',' '\n' | tr -d ' ' >"$work/wm_icon"
  for side in 32 16; do
    # The entry's ARGB words, after its width and height.
    awk -v side="$side" '{v[NR] = $1} END {i = 1; while (i < NR) {w = v[i]; if (w == side) {for (p = i + 2; p < i + 2 + w * w; p++) print v[p]}; i += 2 + w * v[i + 1]}}' "$work/wm_icon" >"$work/wm_icon.$side"
    icotool -x -w "$side" -o "$work/want.png" "$host/icons/gyrelance.ico"
    convert "$work/want.png" -depth 8 rgba:- | od -An -tu1 -v | tr -s ' ' '\n' | grep -v '^$' |
      awk '{c[(NR - 1) % 4] = $1} NR % 4 == 0 {printf "%.0f\n", c[3] * 16777216 + c[0] * 65536 + c[1] * 256 + c[2]}' >"$work/want.$side"
    cmp -s "$work/want.$side" "$work/wm_icon.$side" || fail "the window's $side px icon is not the fish"
  done
fi
wineserver -k 2>/dev/null || true
wineserver -w

# --- Silent uninstall: the uninstaller runs from a copy in Temp, which it
# leaves to Windows to delete at the next restart; nothing else may be left.
status=0
wine "$win_installed\\uninstall.exe" /S </dev/null >/dev/null 2>&1 || status=$?
wineserver -w
[[ $status -eq 0 ]] || fail "the silent uninstall ended with $status"
snapshot | grep -v '^drive_c/users/[^/]*/Temp/~nsu[^/]*\.tmp\(/Un\.exe\)\?$' >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left"; then
  fail "the uninstall left behind: $(grep '^[<>]' "$work/left" | head -n 20 | tr '\n' ' ')"
fi

echo "windows installer: $(((($(date +%s%N) - started) / 1000000))) ms, $failures failures"
[[ $failures -eq 0 ]]

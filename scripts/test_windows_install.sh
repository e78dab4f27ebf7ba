#!/usr/bin/env bash
# The Windows zip and installer as a player meets them, under Wine: packs the
# zip and the setup from the test builds; starts the game unzipped into a
# folder named in Japanese and Cyrillic; installs silently into a fresh
# prefix for the current user (the default), checks every file, the
# Start-menu shortcut (read back with lnkinfo) and no desktop one, the entry
# under the user's installed programs, the icon, version details and
# manifest of the installed programs (wrestool), the game started the way
# its shortcut starts it (its title on screen, its window's icon), then that
# a silent uninstall leaves nothing behind. Then the same install and
# uninstall for the current user in a folder named in Japanese, Cyrillic,
# Greek and with an emoji, and for all users; and that setup and uninstall
# refuse, with status 3, while the game runs. ctest runs it as
# WindowsInstaller (tests/windows), with WINEPREFIX a ready prefix, which is
# copied, never changed. It brings a private X server of its own, which ends
# with it however it ends, and with it every Windows program on it.
#   scripts/test_windows_install.sh CROSS_BUILD HOST_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
cross=$1
host=$2
template=$WINEPREFIX
version=$(<"$cross/version.txt")
started=$(date +%s%N)

work=$(mktemp -d)
source scripts/private_xvfb.sh
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
# A stop is an end like any other: the trap above cleans up.
trap 'exit 143' TERM
start_private_xvfb "$work/display"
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
for user in "$drive"/users/*; do
  user=$(basename "$user")
  [[ "$user" != Public ]] && break
done
user_desktop_lnk=$drive/users/$user/Desktop/Gyrelance.lnk
public_desktop_lnk=$drive/users/Public/Desktop/Gyrelance.lnk
# A folder named in scripts outside any one ANSI code page.
unicode_name='ゲーム Игра Παιχνίδι 🐟'

# Every file and registry key of the prefix, to compare after an uninstall.
# An uninstaller runs from a copy in Temp, which it leaves to Windows to
# delete at the next restart: that alone may stay.
snapshot() {
  (cd "$WINEPREFIX" && find drive_c | sort && grep -h '^\[' system.reg user.reg | sed 's/\] [0-9]*$/]/' | sort) |
    grep -v '^drive_c/users/[^/]*/Temp/~nsu[^/]*\.tmp\(/Un\.exe\)\?$'
}
end_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# The title picture is drawn 1:1, its left edge at x 64 of the playfield and
# its top 32 rows above the client area. The caption as a pattern, from the
# one file that holds it.
# shellcheck disable=SC2016 # sed's own $ and \\&
caption="^$(sed 's/^"//; s/"$//; s/[][\.*^$()+?{}|]/\\&/g' shell/window_title.txt)\$"
# shellcheck disable=SC2054 # x,y pairs
title_points=(320,240 100,100 500,400 200,50)
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null; }
window=""
shows_title() { # the folder whose titlescreen.bmp the game shows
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
      "$(pixel "$1/titlescreen.bmp" $((x - 64)) $((y + 32)))" ]] || return 1
  done
}
# Started through a shortcut itself (start opens it as Explorer does, in the
# shortcut's working folder), from another folder.
start_by_shortcut() {
  (cd / && exec wine start "$(winepath -w "$1")" </dev/null >/dev/null 2>&1) &
}

# --- The zip, unpacked into a folder named in Japanese and Cyrillic, the
# game started there as Explorer would start it.
unzip -q "$zip" -d "$work/ゲーム Игра"
unzipped="$work/ゲーム Игра/gyrelance-$version-windows-x64"
(cd "$unzipped" && exec wine gyrelance.exe </dev/null >/dev/null 2>&1) &
if ! wait_for shows_title "$unzipped"; then
  fail "unzipped into '$(basename "$unzipped")', the game shows no title$(xdotool search --name '^Error$' >/dev/null 2>&1 && echo ' (an error box)')"
fi
end_wine

# The entry under installed programs, for the user or the machine.
check_entry() { # KEY WINDOWS_FOLDER MODE
  local entry
  entry=$(wine reg query "$1" 2>/dev/null | tr -d '\r' || true)
  value_of() { awk -v n="$1" '$1 == n {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}' <<<"$entry"; }
  [[ "$(value_of DisplayName)" == Gyrelance ]] || fail "$3: DisplayName is '$(value_of DisplayName)'"
  [[ "$(value_of DisplayVersion)" == "$version" ]] || fail "$3: DisplayVersion is '$(value_of DisplayVersion)'"
  [[ "$(value_of Publisher)" == "The Gyrelance developers" ]] || fail "$3: Publisher is '$(value_of Publisher)'"
  [[ "$(value_of DisplayIcon)" == "$2\\gyrelance.exe,0" ]] || fail "$3: DisplayIcon is '$(value_of DisplayIcon)'"
  [[ "$(value_of UninstallString)" == "\"$2\\uninstall.exe\" /$3" ]] ||
    fail "$3: UninstallString is '$(value_of UninstallString)'"
  [[ "$(value_of QuietUninstallString)" == "\"$2\\uninstall.exe\" /$3 /S" ]] ||
    fail "$3: QuietUninstallString is '$(value_of QuietUninstallString)'"
}

# The Start-menu shortcut starts gyrelance.exe in the install folder; the
# desktop one is offered unticked, so a silent install makes none.
check_shortcuts() { # LNK WINDOWS_FOLDER [present]
  if [[ ! -f "$1" ]]; then
    fail "no shortcut $1"
  elif [[ "${3:-}" != present ]]; then
    local info target folder
    info=$(lnkinfo "$1" | tr -d '\r')
    target=$(sed -n 's/^\tLocal path\t*: //p' <<<"$info")
    folder=$(sed -n 's/^\tWorking directory\t*: //p' <<<"$info")
    [[ "$target" == "$2\\gyrelance.exe" ]] || fail "$(basename "$1") points at '$target'"
    [[ "$folder" == "$2" ]] || fail "$(basename "$1") starts in '$folder'"
  fi
  [[ ! -e "$user_desktop_lnk" && ! -e "$public_desktop_lnk" ]] || fail "a desktop shortcut nobody ticked"
}

check_files() { # INSTALLED
  local file
  for file in "$shipped"/*; do
    cmp -s "$file" "$1/$(basename "$file")" || fail "$(basename "$file") is not installed as shipped in $1"
  done
  [[ -f "$1/uninstall.exe" ]] || fail "no uninstaller in $1"
}

# A silent uninstall by the entry's own command; nothing may be left.
uninstall_leaves_nothing() { # WINDOWS_FOLDER MODE BEFORE
  local status=0
  wine "$1\\uninstall.exe" "/$2" /S </dev/null >/dev/null 2>&1 || status=$?
  wineserver -w
  [[ $status -eq 0 ]] || fail "$2: the silent uninstall ended with $status"
  snapshot >"$work/after"
  if ! diff "$3" "$work/after" >"$work/left"; then
    fail "$2: the uninstall left behind: $(grep '^[<>]' "$work/left" | head -n 20 | tr '\n' ' ')"
  fi
}

# The setup's status. Through the command line as a player types it: wine
# would quote an argument with spaces, and /D= takes its folder unquoted.
silent_setup() { # ARGUMENTS...
  wine cmd /c "$(winepath -w "$setup") /S $*" </dev/null >/dev/null 2>&1
}

# --- Silent install for the current user, the default: the user's own
# programs folder, the user's registry, no administrator.
wineserver -w
snapshot >"$work/before"
status=0
silent_setup || status=$?
wineserver -w
[[ $status -eq 0 ]] || fail "the silent install ended with $status"
installed=$drive/users/$user/AppData/Local/Programs/Gyrelance
win_installed="C:\\users\\$user\\AppData\\Local\\Programs\\Gyrelance"
start_menu_lnk=$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Gyrelance.lnk
check_files "$installed"
check_shortcuts "$start_menu_lnk" "$win_installed"
check_entry 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gyrelance' "$win_installed" CurrentUser
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gyrelance' >/dev/null 2>&1 &&
  fail "a per-user install wrote the machine's installed programs"
# In KB; what du counts, give or take the file system's blocks.
size_kb=$(($(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gyrelance' /v EstimatedSize 2>/dev/null |
  tr -d '\r' | awk '$1 == "EstimatedSize" {print $3}')))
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

start_by_shortcut "$start_menu_lnk"
if ! wait_for shows_title "$installed"; then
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
end_wine

uninstall_leaves_nothing "$win_installed" CurrentUser "$work/before"

# --- For the current user into a folder named in four scripts, which the
# player made.
mkdir "$drive/$unicode_name"
snapshot >"$work/before"
installed=$drive/$unicode_name/Gyrelance
win_installed="C:\\$unicode_name\\Gyrelance"
status=0
silent_setup /CurrentUser "/D=$win_installed" || status=$?
wineserver -w
[[ $status -eq 0 ]] || fail "the silent install into '$unicode_name' ended with $status"
check_files "$installed"
# Wine writes a shortcut's local path in the ANSI code page alone (where
# Windows adds it in UTF-16), so lnkinfo reads question marks and Wine's own
# start cannot follow it: here the game is started as from Explorer's view
# of the folder, by its program, there.
check_shortcuts "$start_menu_lnk" "$win_installed" present
(cd "$installed" && exec wine gyrelance.exe </dev/null >/dev/null 2>&1) &
wait_for shows_title "$installed" || fail "installed into '$unicode_name', the game shows no title"
end_wine
uninstall_leaves_nothing "$win_installed" CurrentUser "$work/before"

# --- For all users: Program Files, the machine's registry and Start menu.
snapshot >"$work/before"
installed=$drive/Program\ Files/Gyrelance
win_installed='C:\Program Files\Gyrelance'
status=0
silent_setup /AllUsers || status=$?
wineserver -w
[[ $status -eq 0 ]] || fail "the silent install for all users ended with $status"
check_files "$installed"
check_shortcuts "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Gyrelance.lnk" "$win_installed"
check_entry 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gyrelance' "$win_installed" AllUsers
uninstall_leaves_nothing "$win_installed" AllUsers "$work/before"

# --- While the game runs, neither a setup nor an uninstall goes on: a
# silent one ends with 3 and changes nothing.
(cd "$unzipped" && exec wine gyrelance.exe </dev/null >/dev/null 2>&1) &
if ! wait_for shows_title "$unzipped"; then
  fail "the game to keep running shows no title"
else
  snapshot >"$work/before"
  status=0
  silent_setup || status=$?
  [[ $status -eq 3 ]] || fail "a silent install beside the running game ended with $status, not 3"
  snapshot | diff -q "$work/before" - >/dev/null || fail "a refused install changed the prefix"
fi
end_wine
installed=$drive/users/$user/AppData/Local/Programs/Gyrelance
win_installed="C:\\users\\$user\\AppData\\Local\\Programs\\Gyrelance"
silent_setup || fail "the silent install after the game ended failed"
wineserver -w
start_by_shortcut "$start_menu_lnk"
if ! wait_for shows_title "$installed"; then
  fail "the installed game to keep running shows no title"
else
  # In place (_?=), so that its own status is the one seen: from the
  # install folder it hands over to a copy of itself in Temp at once.
  status=0
  wine "$win_installed\\uninstall.exe" /S "_?=$win_installed" </dev/null >/dev/null 2>&1 || status=$?
  [[ $status -eq 3 ]] || fail "a silent uninstall beside the running game ended with $status, not 3"
  check_files "$installed"
fi
end_wine
uninstall_leaves_nothing "$win_installed" CurrentUser "$work/before"

# --- As a player clicks through it: Return on every page takes its default,
# which is an install for the current user with no desktop shortcut, and
# Finish with "Play now" ticked starts the game from the install folder, as
# the player. Then once more with Alt+E on the third page, the choice of
# users: everyone. Each key waits for the screen to change.
screen_sum() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }
screen_changed() { [[ "$(screen_sum)" != "$1" ]]; }
setup_window=""
find_setup() { setup_window=$(xdotool search --name '^Gyrelance Setup$' 2>/dev/null | head -n1); [[ -n "$setup_window" ]]; }
click_through() { # MODE INSTALLED WINDOWS_FOLDER LNK KEYS...
  local mode=$1 folder=$2 win_folder=$3 lnk=$4 key before_key
  shift 4
  snapshot >"$work/before"
  (cd / && exec wine "$setup" </dev/null >/dev/null 2>&1) &
  if ! wait_for find_setup; then
    fail "$mode: the setup shows no window"
  else
    eval "$(xdotool getwindowgeometry --shell "$setup_window")"
    # Keys go to the window under the pointer when no window manager runs.
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 20))
    for key in "$@" $(printf 'Return %.0s' $(seq 1 12)); do
      shows_title "$folder" && break
      before_key=$(screen_sum)
      xdotool key "$key"
      wait_for screen_changed "$before_key" || break
    done
    wait_for shows_title "$folder" || fail "$mode: clicked through, the setup's \"Play now\" shows no game"
    check_files "$folder"
    check_shortcuts "$lnk" "$win_folder"
  fi
  end_wine
  uninstall_leaves_nothing "$win_folder" "$mode" "$work/before"
}
click_through CurrentUser "$drive/users/$user/AppData/Local/Programs/Gyrelance" \
  "C:\\users\\$user\\AppData\\Local\\Programs\\Gyrelance" "$start_menu_lnk"
click_through AllUsers "$drive/Program Files/Gyrelance" 'C:\Program Files\Gyrelance' \
  "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Gyrelance.lnk" Return Return alt+e

echo "windows installer: $((($(date +%s%N) - started) / 1000000)) ms, $failures failures"
[[ $failures -eq 0 ]]

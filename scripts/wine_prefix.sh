#!/usr/bin/env bash
# Makes a private 64-bit Wine prefix for unattended runs, once: Wine's own
# window frames but no window manager needed, no crash dialog.
#   scripts/wine_prefix.sh DIR     (does nothing when DIR is ready already)
set -euo pipefail
prefix=$1
[[ -f "$prefix/.gyre-ready" ]] && exit 0
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
source "$(dirname "$0")/wine_env.sh"
export WINEDLLOVERRIDES=$wine_quiet_overrides
# wineboot needs no display; without one it asks nothing.
env -u DISPLAY wine wineboot --init >/dev/null 2>&1
settings=$(mktemp --suffix=.reg)
trap 'rm -f "$settings"' EXIT
cat >"$settings" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
env -u DISPLAY wine regedit /S "$(winepath -w "$settings" 2>/dev/null)" >/dev/null 2>&1
wineserver -w
touch "$prefix/.gyre-ready"

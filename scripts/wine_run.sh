#!/usr/bin/env bash
# Runs one Windows program under Wine for ctest and the build: the program's
# output goes through a file, because Wine's helper processes would keep
# ctest's pipe open for a second after the program ends.
#   WINEPREFIX=... scripts/wine_run.sh program.exe [args...]
set -uo pipefail
if [[ -z "${WINEPREFIX:-}" || ! -d "$WINEPREFIX" ]]; then
  echo "wine_run.sh: WINEPREFIX must name a prefix made by scripts/wine_prefix.sh" >&2
  exit 125
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No sound driver unless the caller chose one: tests expect no device.
source "$(dirname "$0")/wine_env.sh"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-$wine_silent_overrides}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
exit "$status"

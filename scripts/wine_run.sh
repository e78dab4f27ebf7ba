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
# The display of the tests' Wine session (scripts/test_session.sh), when one
# is named and the caller gives none.
if [[ -z "${DISPLAY:-}" && -n "${GYRE_WINE_SESSION:-}" ]]; then
  DISPLAY=$("$(dirname "$0")/test_session.sh" display "$GYRE_WINE_SESSION" 2>/dev/null) || unset DISPLAY
  [[ -n "${DISPLAY:-}" ]] && export DISPLAY
fi
# No sound driver unless the caller chose one: tests expect no device.
source "$(dirname "$0")/wine_env.sh"
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-$wine_silent_overrides}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The program ends with this script, however the test ends.
setpriv --pdeathsig TERM -- wine "$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
exit "$status"

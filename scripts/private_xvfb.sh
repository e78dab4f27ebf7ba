# shellcheck shell=bash
# Sourced by the scripts that need a display of their own.
#
# start_private_xvfb FILE starts an Xvfb on a free display (numbered by the
# server itself and written to FILE), with -noreset so it does not reset when
# its last client leaves; sets xvfb_pid and exports DISPLAY. The caller stops
# it again with stop_private_xvfb from its own exit trap.
start_private_xvfb() {
  local displayfile=$1
  # It ends with the script that started it, however that ends.
  setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 400); do
    [[ -s "$displayfile" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.05
  done
  [[ -s "$displayfile" ]] || { echo "Xvfb gave no display number" >&2; return 1; }
  DISPLAY=":$(head -n1 "$displayfile")"
  export DISPLAY
}

# stop_private_xvfb stops the server start_private_xvfb started, if any, and
# waits for it; safe to call more than once, and before any start.
stop_private_xvfb() {
  if [[ -n "${xvfb_pid:-}" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

#!/usr/bin/env bash
# The servers a group of tests shares, started by a ctest setup fixture and
# stopped by its cleanup fixture (cmake/TestFixtures.cmake), and the launcher
# that runs a test on them:
#   test_session.sh start NAME display|wine   a private Xvfb (and, for wine,
#                                             a warm Wine server in WINEPREFIX)
#   test_session.sh stop NAME
#   test_session.sh display NAME              prints its DISPLAY
#   test_session.sh run NAME|- COMMAND...     COMMAND with that DISPLAY and
#                                             Wine's overrides, ending when
#                                             its caller ends
# The servers live under a keeper that stops them when the process that
# started the session (ctest) ends, however it ends, so that a killed run
# leaves none behind. A session's state is a folder under TMPDIR (the run's
# folder, which each ./test.sh clears).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
action=${1:?usage: test_session.sh start|stop|display|run NAME ...}
name=${2:?usage: test_session.sh $action NAME ...}
shift 2
state=${TMPDIR:-/tmp}/gyre-session-$name

# Polls for up to 60 s: a slow machine only takes longer.
wait_for() {
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

stop_session() {
  [[ -f "$state/keeper.pid" ]] || return 0
  local keeper
  keeper=$(cat "$state/keeper.pid")
  kill -TERM "$keeper" 2>/dev/null || true
  # The keeper waits for its servers before it ends.
  wait_for eval '! kill -0 '"$keeper"' 2>/dev/null' || kill -KILL "$keeper" 2>/dev/null || true
  rm -rf "$state"
}

case "$action" in
  start)
    kind=${1:?usage: test_session.sh start NAME display|wine}
    case "$kind" in
      display) ;;
      wine) [[ -n "${WINEPREFIX:-}" ]] || { echo "test_session.sh: a wine session needs WINEPREFIX" >&2; exit 2; } ;;
      *) echo "test_session.sh: no kind of session named '$kind'" >&2; exit 2 ;;
    esac
    stop_session
    mkdir -p "$state"
    # Its output goes to a file: ctest waits for a setup test's pipes to
    # close, which a keeper holding them would put off to the run's end.
    setsid "$BASH" "$here/test_session.sh" keep "$name" "$kind" "$PPID" \
      </dev/null >"$state/keeper.log" 2>&1 &
    echo $! >"$state/keeper.pid"
    keeper=$!
    ready() { [[ -f "$state/ready" ]] || ! kill -0 "$keeper" 2>/dev/null; }
    wait_for ready || true
    if [[ ! -f "$state/ready" ]]; then
      cat "$state/keeper.log" >&2
      echo "test_session.sh: session $name did not start" >&2
      stop_session
      exit 1
    fi
    echo "session $name: $kind on DISPLAY=:$(cat "$state/display")"
    ;;

  keep)
    # The keeper, in a session of its own: the servers, then a wait for the
    # owner's end or a stop.
    kind=$1
    owner=$2
    servers=()
    watcher=""
    stop_servers() {
      if [[ -n "$watcher" ]]; then kill "$watcher" 2>/dev/null || true; fi
      if [[ "$kind" == wine ]]; then
        wineserver -k 2>/dev/null || true
      fi
      for pid in "${servers[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
      for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
    }
    trap 'stop_servers; exit 0' TERM INT HUP
    # -noreset: no reset when the last client leaves.
    setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp \
      3>"$state/display.pending" &
    servers+=("$!")
    wait_for test -s "$state/display.pending" || { echo "Xvfb gave no display number"; exit 1; }
    mv "$state/display.pending" "$state/display"
    if [[ "$kind" == wine ]]; then
      DISPLAY=":$(head -n1 "$state/display")" setpriv --pdeathsig TERM -- wineserver -f -p &
      servers+=("$!")
    fi
    touch "$state/ready"
    # tail returns when the owner has ended; the trap, on a stop.
    tail --pid="$owner" -f /dev/null &
    watcher=$!
    wait "$watcher" || true
    watcher=""
    stop_servers
    rm -rf "$state"
    ;;

  stop)
    stop_session
    ;;

  display)
    [[ -s "$state/display" ]] || { echo "test_session.sh: no session $name is running" >&2; exit 1; }
    echo ":$(head -n1 "$state/display")"
    ;;

  run)
    [[ $# -gt 0 ]] || { echo "usage: test_session.sh run NAME|- COMMAND..." >&2; exit 2; }
    if [[ "$name" != - ]]; then
      # Listing a test program's cases (at build time) needs no session.
      if [[ -s "$state/display" ]]; then
        DISPLAY=":$(head -n1 "$state/display")"
        export DISPLAY
      elif [[ "$*" != *--gtest_list_tests* ]]; then
        echo "test_session.sh: no session $name is running for $1" >&2
        exit 1
      fi
    fi
    source "$here/wine_env.sh"
    export GYRE_WINE_SILENT_OVERRIDES=$wine_silent_overrides GYRE_WINE_PULSE_OVERRIDES=$wine_pulse_overrides
    exec setpriv --pdeathsig TERM -- "$@"
    ;;

  *)
    echo "test_session.sh: no action '$action' (start, stop, display or run)" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# scripts/test_session.sh as the fixtures use it: a session's servers end
# when the process that started it ends, however it ends, or on a stop, and
# leave neither their state nor the X server's socket and lock behind; a
# command started through its launcher ends with its caller. ctest runs one
# case per test:
#   test_session_test.sh CASE SOURCE_TREE
set -euo pipefail
case_name=$1
session=$(cd "$2" && pwd)/scripts/test_session.sh
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# Polls for up to 30 s; the keeper notices its owner's end within a second.
wait_for() {
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
gone() { ! kill -0 "$1" 2>/dev/null; }
started() { grep -q . "$TMPDIR/out"; }

case "$case_name" in
  OwnerKilled | OwnerTerminated | Stopped)
    # The owner: a shell that starts the session, as ctest runs a setup
    # test, and lives on.
    bash -c 'bash "$1" start Probe display >/dev/null && echo started && exec sleep 300' - "$session" \
      >"$TMPDIR/out" &
    owner=$!
    wait_for started || fail "the session did not start"
    state=$TMPDIR/gyre-session-Probe
    keeper=$(cat "$state/keeper.pid")
    display=$(bash "$session" display Probe)
    xvfb=$(pgrep -P "$keeper" -x Xvfb) || fail "no Xvfb under the keeper"
    number=${display#:}
    [[ -S /tmp/.X11-unix/X$number ]] || fail "Xvfb on $display has no socket"
    case "$case_name" in
      OwnerKilled) kill -KILL "$owner" ;;
      OwnerTerminated) kill -TERM "$owner" ;;
      Stopped) bash "$session" stop Probe ;;
    esac
    wait_for gone "$keeper" || fail "the keeper outlived its end ($case_name)"
    wait_for gone "$xvfb" || fail "Xvfb outlived its session ($case_name)"
    # Another test's server may take the number at once: a socket is left
    # behind when it is there and no server answers on it.
    socket=/tmp/.X11-unix/X$number
    if [[ -S $socket ]] && ! python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' \
      "$socket" 2>/dev/null; then
      fail "Xvfb left its socket for $display"
    fi
    [[ ! -e $state ]] || fail "the session's state is left in $state"
    kill -KILL "$owner" 2>/dev/null || true
    echo "$case_name: the keeper, Xvfb on $display, its socket and the state are gone"
    ;;

  LaunchedCommandEndsWithItsCaller)
    # The caller, as ctest runs a test: a shell that starts the command
    # through the launcher and is then killed.
    bash -c 'bash "$1" run - sleep 300 & echo $!; exec sleep 300' - "$session" >"$TMPDIR/out" &
    caller=$!
    wait_for started || fail "the caller did not start the command"
    command=$(head -n1 "$TMPDIR/out")
    wait_for test "$(ps -o comm= -p "$command")" = sleep || fail "the launcher did not become the command"
    kill -KILL "$caller"
    wait_for gone "$command" || fail "the command outlived its killed caller"
    echo "the command ended with its caller"
    ;;

  *) fail "no case named $case_name" ;;
esac

#!/usr/bin/env bash
# shellcheck disable=SC2016 # awk's columns in the summaries, not the shell's
# The Windows build's program benchmarks under Wine: the game side by side
# with the minimal Win32 + WGL program (bench/shell/reference_gl.cpp in the
# window of platform/win32/reference_window_win32.cpp), in one run, one
# private Wine prefix and one private X server, and prints the ratios:
#   frames per second of a busy playing screen, game / minimal  (>= 0.95)
#   launch to first frame swapped, game / minimal               (<= 1.5)
# It fails when a median misses its bound. Only ratios taken in one run
# mean anything on a shared machine.
#
#   ROUNDS=15 FRAME_SECONDS=3 bench/shell/run_windows.sh
# SOUND=none leaves Wine without a sound driver; by default a private
# PulseAudio with a null sink stands in for a sound card, so that the game's
# start-up opens its sounds as it would for a player.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/windows-bench
# The same host build scripts/build_windows.sh takes the pictures from (the
# play preset).
host=$root/build/play
rounds=${ROUNDS:-15}
frame_seconds=${FRAME_SECONDS:-3}
sound=${SOUND:-pulse}
[[ "$sound" == pulse || "$sound" == none ]] || { echo "SOUND must be pulse or none" >&2; exit 2; }

"$root/scripts/deps.sh" test
# The pictures, sounds and icon come from a Linux build of our generators,
# which cannot run in the cross-build.
(cd "$root" && cmake --preset play >/dev/null &&
  cmake --build --preset play -j"$(nproc)" --target game_data game_icons >/dev/null)
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DGYRE_PLATFORM=win32 -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=ON \
  -DGYRE_WINDOWS_ICON="$host/icons/gyrelance.ico" >/dev/null
cmake --build "$build" -j"$(nproc)" --target busy_frame_bench first_frame_probe reference_gl >/dev/null

game_fps=$build/bench/shell/busy_frame_bench.exe
game_first=$build/bench/shell/first_frame_probe.exe
reference=$build/bench/shell/reference_gl.exe

export WINEPREFIX=$build/wine-prefix
"$root/scripts/wine_prefix.sh" "$WINEPREFIX"
export WINEDEBUG=-all
source "$root/scripts/wine_env.sh"
if [[ "$sound" == none ]]; then
  export WINEDLLOVERRIDES=$wine_silent_overrides
else
  export WINEDLLOVERRIDES=$wine_pulse_overrides
fi

source "$root/scripts/private_xvfb.sh"
work=$(mktemp -d)
xvfb_pid="" pulse_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  if [[ -n "$pulse_pid" ]]; then kill "$pulse_pid" 2>/dev/null || true; wait "$pulse_pid" 2>/dev/null || true; fi
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb "$work/display"

if [[ "$sound" == pulse ]]; then
  export PULSE_RUNTIME_PATH=$work/pulse PULSE_STATE_PATH=$work/pulse
  export PULSE_SERVER=unix:$work/pulse/native
  mkdir -p "$work/pulse"
  HOME=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes -L "module-null-sink sink_name=gyre rate=44100" \
    -L "module-native-protocol-unix socket=$work/pulse/native" >/dev/null 2>&1 &
  pulse_pid=$!
  for _ in $(seq 1 300); do
    HOME=$work/pulse pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || { echo "PulseAudio did not start" >&2; exit 1; }
    sleep 0.1
  done
  HOME=$work/pulse pactl info >/dev/null 2>&1 || { echo "PulseAudio did not answer" >&2; exit 1; }
fi

data=$work/data
mkdir -p "$data"
cp "$host"/data/*.bmp "$host"/data/*.wav "$data"/
cd "$data"

# A warm Wine server, as a running Windows has: each launch then measures
# the program, not the server's start.
wineserver -p

# Runs one program under Wine with its output through a file (Wine's helpers
# would hold a pipe open after the program ends); fails the run on an error.
run() {
  if ! wine "$@" >"$work/out" 2>"$work/err" </dev/null; then
    echo "failed: $*" >&2
    cat "$work/out" "$work/err" >&2
    exit 1
  fi
  tr -d '\r' <"$work/out" >"$work/lines"
}

# The value of a "name value" line of the last run's output.
value_of() {
  local v
  v=$(awk -v n="$1" '$1 == n {print $2}' "$work/lines")
  [[ -n "$v" ]] || { echo "no '$1' in the output:" >&2; cat "$work/lines" >&2; exit 1; }
  echo "$v"
}

# Launch to first frame, in ms, as the program tells it from the launch time
# the shell hands it. The programs read the Unix clock through Windows; a
# value outside what the shell saw around the launch means that clock is not
# the shell's, and the figure is refused.
first_frame() {
  local launch done_at ms
  launch=$(date +%s%N)
  run "$@" "$launch"
  done_at=$(date +%s%N)
  ms=$(value_of first_frame_ms)
  if ! awk -v ms="$ms" -v wall="$(((done_at - launch) / 1000))" 'BEGIN {exit !(ms > 0 && ms * 1000 <= wall)}'; then
    echo "$1: first frame at $ms ms, but the launch took $(((done_at - launch) / 1000000)) ms in all:" \
      "its clock is not the shell's" >&2
    exit 1
  fi
  echo "$ms"
}

# Once each before the rounds, untimed: the first launch after the server
# starts reads every DLL from disk.
run "$reference" --first-frame "$(date +%s%N)"
run "$game_first" "$(date +%s%N)"

# Each round runs the four measurements in a shuffled order, so that neither
# program always runs first or warm; a ratio is taken within its round, and
# the median of the rounds' ratios is printed with their spread (lowest to
# highest).
: >"$work/rounds"
for r in $(seq 1 "$rounds"); do
  fps_ref="" fps_game="" first_ref="" first_game=""
  for job in $(printf '%s\n' fps_ref fps_game first_ref first_game | shuf); do
    case $job in
      fps_ref)
        run "$reference" --seconds "$frame_seconds"
        fps_ref=$(value_of fps) ;;
      fps_game)
        run "$game_fps" --seconds "$frame_seconds"
        fps_game=$(value_of fps)
        # Every frame has to have drawn the whole busy screen for the figure
        # to be the busy one (the program fails the run itself as well).
        [[ $(value_of short_frames) -eq 0 ]] ||
          { echo "the busy screen did not stay busy:" >&2; cat "$work/lines" >&2; exit 1; } ;;
      first_ref)
        first_ref=$(first_frame "$reference" --first-frame) ;;
      first_game)
        first_game=$(first_frame "$game_first") ;;
    esac
  done
  echo "$fps_game $fps_ref $first_game $first_ref" >>"$work/rounds"
  awk -v r="$r" '{printf "round %d: fps %.0f / %.0f, first frame %.1f / %.1f ms\n", r, $1, $2, $3, $4}' \
    <(tail -n1 "$work/rounds")
done

source "$root/bench/shell/rounds.sh"
echo
echo "under Wine ($(wine --version)), sound: $sound"
echo "over $rounds rounds, game / minimal within each round: median (spread lowest to highest)"
echo "busy playing screen, frames per wall-clock second: ratio $(summary '$1 / $2')  (want >= 0.95)"
echo "  game $(summary '$1') fps, minimal $(summary '$2') fps"
echo "launch to first frame: ratio $(summary '$3 / $4')  (want <= 1.5)"
echo "  game $(summary '$3') ms, minimal $(summary '$4') ms"
within_bound "frames a second, game / minimal" '$1 / $2' '>=' 0.95
within_bound "first frame, game / minimal" '$3 / $4' '<=' 1.5
bounds_end

#!/usr/bin/env bash
# Soaks the real program: a release build under a private X server, run in
# a copy of its data folder, through CYCLES games (Space starts one, Escape
# steps back to the game-over screen and again to the title) and TOGGLES
# full-screen switches (SIGUSR1) spread among them, sampling its resident
# memory (VmRSS) after every cycle. Fails when memory grows more than
# MAX_GROWTH_KB past its peak of the first WARMUP cycles.
#   scripts/soak.sh [CYCLES [TOGGLES]]      (default 300 and 100)
# The curve is left in build/soak/memory.csv: cycle, toggles so far, VmRSS in KB.
# Not part of ./test.sh: it takes several minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-300}
toggles=${2:-100}
warmup=${WARMUP:-20}
max_growth_kb=${MAX_GROWTH_KB:-8192}
for n in "$cycles" "$toggles" "$warmup" "$max_growth_kb"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "soak.sh: '$n' is not a whole number" >&2; exit 2; }
done
# Growth is the measured cycles' peak against the warm-up's: a run needs at
# least as many cycles after the warm-up as in it to say anything.
if ((warmup < 1 || cycles < 2 * warmup)); then
  echo "soak.sh: $cycles cycles cannot be measured against a warm-up of $warmup:" \
    "give at least $((2 * (warmup > 0 ? warmup : 1))) cycles (or a smaller WARMUP, at least 1)" >&2
  exit 2
fi
scripts/deps.sh desktop

cmake -S . -B build/soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF >/dev/null
cmake --build build/soak -j"$(nproc)" >/dev/null
game=$PWD/build/soak/shell/gyrelance
curve=$PWD/build/soak/memory.csv

source scripts/private_xvfb.sh
displayfile=$(mktemp)
folder=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [[ -n "$game_pid" ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  stop_private_xvfb
  rm -rf "$folder" "$displayfile"
}
trap cleanup EXIT
start_private_xvfb "$displayfile"
# A 640 x 480 mode, so that every switch really switches.
xrandr --newmode 640x480 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
xrandr --addmode screen 640x480

cp -r build/soak/data/. "$folder/"
(cd "$folder" && exec env SDL_AUDIODRIVER=dummy "$game" >/dev/null 2>&1) &
game_pid=$!

# The colour at the playfield's centre, as "r,g,b".
centre() {
  import -window root -crop 1x1+320+240 -depth 8 txt:- 2>/dev/null | tail -n1 |
    sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
root_width() {
  xdpyinfo | awk '/dimensions:/ { split($2, size, "x"); print size[1] }'
}
alive() {
  kill -0 "$game_pid" 2>/dev/null
}
# Polls until the command succeeds; fails after the given seconds.
wait_for() {
  local seconds=$1
  shift
  local until=$((SECONDS + seconds))
  while ! "$@"; do
    alive || { echo "the game ended" >&2; return 1; }
    [[ $SECONDS -lt $until ]] || return 1
    sleep 0.05
  done
}
centre_is() { [[ "$(centre)" == "$1" ]]; }
centre_is_not() { local c; c=$(centre); [[ -n "$c" && "$c" != "$1" && "$c" != "0,0,0" ]]; }
root_is() { [[ "$(root_width)" == "$1" ]]; }
looks_like_gameover() {
  local first
  first=$(centre)
  [[ -n "$first" && "$first" != "$title" && "$first" != "$clear" && "$first" != "0,0,0" ]] || return 1
  sleep 0.3
  [[ "$(centre)" == "$first" ]]
}

# The rules act on a key held across two frames; hold it longer on each try
# until the screen answers.
press_until() {
  local key=$1
  shift
  for hold in 0.1 0.3 1.0 2.0; do
    xdotool keydown "$key" sleep "$hold" keyup "$key"
    if wait_for 5 "$@"; then
      return 0
    fi
  done
  echo "no answer to $key" >&2
  return 1
}

rss_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status"
}

# The game's clear colour, which the empty playfield shows at its centre.
clear="0,0,76"
# The title, once its colour holds still.
wait_for 60 centre_is_not "0,0,0"
title=""
until [[ -n "$title" ]]; do
  first=$(centre)
  sleep 0.2
  [[ "$(centre)" == "$first" && "$first" != "0,0,0" ]] && title=$first
done
xdotool mousemove 100 100
gameover=""
done_toggles=0
windowed_width=$(root_width)
echo "cycle,toggles,rss_kb" >"$curve"
for ((cycle = 1; cycle <= cycles; ++cycle)); do
  press_until space centre_is_not "$title"
  if [[ -z "$gameover" ]]; then
    # The first game-over screen teaches its colour: one that holds still
    # and is neither the title's nor the empty playfield's.
    press_until Escape looks_like_gameover
    gameover=$(centre)
  else
    press_until Escape centre_is "$gameover"
  fi
  press_until Escape centre_is "$title"
  # Toggles spread evenly over the cycles.
  while ((done_toggles < toggles && done_toggles * cycles < cycle * toggles)); do
    kill -USR1 "$game_pid"
    done_toggles=$((done_toggles + 1))
    if ((done_toggles % 2 == 1)); then
      wait_for 30 root_is 640
    else
      wait_for 30 root_is "$windowed_width"
    fi
    wait_for 30 centre_is "$title"
    xdotool mousemove 100 100
  done
  echo "$cycle,$done_toggles,$(rss_kb)" >>"$curve"
done

# Out through a signal: the display must come back.
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""
[[ "$(root_width)" == "$windowed_width" ]] || { echo "the display stayed switched" >&2; exit 1; }

awk -F, -v warmup="$warmup" -v bound="$max_growth_kb" '
  NR == 1 { next }
  $1 <= warmup { if ($3 > warm) warm = $3; next }
  { if ($3 > peak) peak = $3; if (min == "" || $3 < min) min = $3; last = $3 }
  END {
    if (peak == "" || warm == "") {
      printf "memory: no cycle measured after the warm-up of %d\n", warmup
      exit 1
    }
    printf "memory: peak of the first %d cycles %d KB; afterwards %d to %d KB, %d KB at the end\n",
      warmup, warm, min, peak, last
    if (peak - warm > bound) {
      printf "grew by %d KB, more than %d KB\n", peak - warm, bound
      exit 1
    }
    if (peak <= warm) {
      printf "never rose above the peak of the warm-up (bound %d KB)\n", bound
    } else {
      printf "grew by at most %d KB (bound %d KB)\n", peak - warm, bound
    }
  }' "$curve"

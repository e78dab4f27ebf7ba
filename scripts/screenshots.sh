#!/usr/bin/env bash
# Takes the README's two screenshots from the real program under a private X
# server: the title screen, and a moment of play with creatures on screen.
# Writes docs/title.png and docs/play.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh desktop # the X server, xdotool and ImageMagick
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=OFF >/dev/null
cmake --build build/play -j"$(nproc)" >/dev/null
if [[ ! -x build/play/shell/gyrelance ]]; then
  echo "The game does not build a program yet: nothing to photograph." >&2
  exit 1
fi

source scripts/private_xvfb.sh
work=$(mktemp -d)
game_pid=""
xvfb_pid=""
cleanup() {
  if [[ -n "$game_pid" ]]; then
    # Escape steps back from play to game over, to the title, and out.
    for _ in $(seq 1 50); do
      kill -0 "$game_pid" 2>/dev/null || break
      xdotool key Escape 2>/dev/null || true
      sleep 0.1
    done
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb "$work/display"

# The game reads its pictures and sounds from its current folder.
(cd build/play/data && exec ../shell/gyrelance) >"$work/game.log" 2>&1 &
game_pid=$!

# Polls a condition every tenth of a second for up to $1 seconds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq 1 $((seconds * 10))); do
    "$@" && return 0
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended:" >&2; cat "$work/game.log" >&2; exit 1; }
    sleep 0.1
  done
  return 1
}

window=""
find_window() { window=$(xdotool search --name '^Tarnwick 2: Gyrelance' 2>/dev/null | head -n1); [[ -n "$window" ]]; }
wait_for 30 find_window || { echo "no game window appeared" >&2; exit 1; }

# The window's client area, cut from the whole screen.
shoot() {
  # shellcheck disable=SC2034 # xdotool's eval sets them all
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

# How many pixels of the picture are exactly the colour #RRGGBB.
pixels_of() {
  convert "$1" -format %c histogram:info:- | awk -v want="$2" '$3 == want { sub(":", "", $1); n = $1 } END { print n + 0 }'
}

colours_in() { convert "$1" -format '%k' info:; }

# The title picture has thousands of colours; the playfield a few hundred.
title_shown() {
  shoot "$work/title.png"
  [[ $(colours_in "$work/title.png") -gt 1000 ]]
}
wait_for 30 title_shown || { echo "the title screen never showed" >&2; exit 1; }
cp "$work/title.png" docs/title.png

# F9 starts a game with 300 lives, so the picture shows play rather than a
# lost game; Space held fires.
play_started() {
  shoot "$work/play.png"
  [[ $(colours_in "$work/play.png") -lt 1000 ]]
}
# A key pressed and let go between two of the game's frames goes unseen (a
# slow machine's frames are far apart): held longer on each try, as a
# player holds it, until the game answers.
press_until() {
  local key=$1 hold
  shift
  for hold in 0.05 0.1 0.2 0.4 0.8 1.6; do
    xdotool keydown "$key" && sleep "$hold" && xdotool keyup "$key"
    wait_for 5 "$@" && return 0
  done
  return 1
}
press_until F9 play_started || { echo "F9 did not start a game" >&2; exit 1; }
xdotool keydown space

# The main tone of each creature (kraken, jellyfish, sea star, crab); a few
# hundred pixels of one mean most of that creature is on screen.
creature_colours=("#42B292" "#C6A8FF" "#FFCC3A" "#E44630")
busy_scene() {
  shoot "$work/play.png"
  local kinds=0 colour
  for colour in "${creature_colours[@]}"; do
    [[ $(pixels_of "$work/play.png" "$colour") -gt 300 ]] && kinds=$((kinds + 1))
  done
  [[ $kinds -ge 3 ]]
}
if ! wait_for 90 busy_scene; then
  echo "fewer than three kinds of creature came in time; keeping the last picture of play" >&2
fi
xdotool keyup space
cp "$work/play.png" docs/play.png
echo "wrote docs/title.png and docs/play.png"

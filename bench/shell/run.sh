#!/usr/bin/env bash
# shellcheck disable=SC2016 # awk's columns in the summaries, not the shell's
# Runs the program's benchmarks side by side with the minimal SDL2 OpenGL
# program, in one run on one private X server, and prints the ratios:
#   frames per wall-clock second of a busy playing screen,
#     game / minimal                                            (>= 0.97)
#   launch to first frame swapped, game / minimal               (<= 1.15)
#   peak resident memory, game - minimal                        (<= 8 MB)
# It fails when a median misses its bound. Only ratios taken in one run mean
# anything on a shared machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/bench
rounds=${ROUNDS:-15}
frame_seconds=${FRAME_SECONDS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target busy_frame_bench first_frame_probe reference_gl game_data >/dev/null

source "$root/scripts/private_xvfb.sh"
work=$(mktemp -d)
xvfb_pid=""
trap 'stop_private_xvfb; rm -rf "$work"' EXIT
start_private_xvfb "$work/display"
export SDL_AUDIODRIVER=dummy

# The game's own pictures and sounds, as the build made them.
data=$work/data
mkdir -p "$data"
while read -r name; do
  cp "$build/data/$name" "$data/" || { echo "the build made no $name" >&2; exit 1; }
done < <(cat "$root/game/picture_files.txt" "$root/game/sound_files.txt")
cd "$data"

# Runs one program with its output in $work/out; fails the run, saying why,
# when the program fails.
run() {
  if ! "$@" >"$work/out" 2>"$work/err"; then
    echo "failed: $*" >&2
    cat "$work/out" "$work/err" >&2
    exit 1
  fi
}

# The value of a "name value" line of the last run's output.
value_of() {
  local v
  v=$(awk -v n="$1" '$1 == n {print $2}' "$work/out")
  [[ -n "$v" ]] || { echo "no '$1' in the output:" >&2; cat "$work/out" >&2; exit 1; }
  echo "$v"
}

# Each round runs the four measurements in a shuffled order, so that neither
# program always runs first or warm; a ratio is taken within its round, and
# the median of the rounds' ratios is printed with their spread (lowest to
# highest).
: >"$work/rounds"
for r in $(seq 1 "$rounds"); do
  fps_ref="" fps_game="" rss_ref="" rss_game="" first_ref="" first_game=""
  for job in $(printf '%s\n' fps_ref fps_game first_ref first_game | shuf); do
    case $job in
      fps_ref)
        run "$build/bench/shell/reference_gl" --seconds "$frame_seconds"
        fps_ref=$(value_of fps); rss_ref=$(value_of peak_rss_kb) ;;
      fps_game)
        run "$build/bench/shell/busy_frame_bench" --seconds "$frame_seconds"
        fps_game=$(value_of fps); rss_game=$(value_of peak_rss_kb)
        # Every frame has to have drawn the whole busy screen for the figure
        # to be the busy one (the program fails the run itself as well).
        [[ $(value_of short_frames) -eq 0 ]] ||
          { echo "the busy screen did not stay busy:" >&2; cat "$work/out" >&2; exit 1; } ;;
      first_ref)
        first_ref=$("$build/bench/shell/reference_gl" --first-frame "$(date +%s%N)" | awk '{print $2}') ;;
      first_game)
        first_game=$("$build/bench/shell/first_frame_probe" "$(date +%s%N)" | awk '{print $2}') ;;
    esac
  done
  echo "$fps_game $fps_ref $first_game $first_ref $rss_game $rss_ref" >>"$work/rounds"
  awk -v r="$r" '{printf "round %d: fps %.0f / %.0f, first frame %.1f / %.1f ms, peak %d / %d MB\n", r, $1, $2, $3, $4, $5 / 1024, $6 / 1024}' \
    <(tail -n1 "$work/rounds")
done

source "$root/bench/shell/rounds.sh"
echo
echo "over $rounds rounds, game / minimal within each round: median (spread lowest to highest)"
echo "busy playing screen, frames per wall-clock second: ratio $(summary '$1 / $2')  (want >= 0.97)"
echo "  game $(summary '$1') fps, minimal $(summary '$2') fps"
echo "launch to first frame: ratio $(summary '$3 / $4')  (want <= 1.15)"
echo "  game $(summary '$3') ms, minimal $(summary '$4') ms"
echo "peak resident memory, game - minimal: $(summary '($5 - $6) / 1024') MB  (want <= 8)"
within_bound "frames a second, game / minimal" '$1 / $2' '>=' 0.97
within_bound "first frame, game / minimal" '$3 / $4' '<=' 1.15
within_bound "peak memory, game - minimal (MB)" '($5 - $6) / 1024' '<=' 8
bounds_end

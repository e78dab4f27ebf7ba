#!/usr/bin/env bash
# Runs the program's benchmarks side by side with the minimal SDL2 OpenGL
# program, in one run on one private X server, and prints the ratios:
#   frames per second of a busy playing screen, game / minimal  (>= 0.95)
#   launch to first frame swapped, game / minimal               (<= 1.5)
#   peak resident memory, game - minimal                        (< 20 MB)
# Only ratios taken in one run mean anything on a shared machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/bench
rounds=${ROUNDS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target busy_frame_bench first_frame_probe reference_gl game_data >/dev/null

source "$root/scripts/private_xvfb.sh"
work=$(mktemp -d)
xvfb_pid=""
trap 'if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
start_private_xvfb "$work/display"
export SDL_AUDIODRIVER=dummy

# The game's own pictures and sounds; a picture the build did not make yet is
# stood in for by a flat one of the right name.
data=$work/data
mkdir -p "$data"
cp "$build"/data/* "$data"/ 2>/dev/null || true
for p in fish:64x32 bullet:64x32 enemy_bullet:64x32 enemy_cancer:128x64 \
  enemy_cancerbullet:32x32 enemy_jellyfish:64x128 enemy_kraken:128x128 \
  enemy_seastar:64x64 titlescreen:512x512 gameover:512x512 gamecompleted:512x512; do
  name=${p%%:*}
  [[ -f "$data/$name.bmp" ]] || convert -size "${p##*:}" xc:'rgb(200,60,60)' "BMP3:$data/$name.bmp"
done
cd "$data"

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
fps_of() { awk '/"fps"/ {gsub(/[",]/, "", $2); print $2}'; }
rss_of() { awk '/^peak_rss_kb/ {print $2}'; }

: >"$work/fps_ref"; : >"$work/fps_game"; : >"$work/rss_ref"; : >"$work/rss_game"
for r in $(seq 1 "$rounds"); do
  "$build/platform/sdl/reference_gl" --benchmark_format=json >"$work/out_ref" 2>/dev/null
  "$build/bench/shell/busy_frame_bench" --benchmark_format=json >"$work/out_game" 2>/dev/null
  fps_of <"$work/out_ref" >>"$work/fps_ref"
  fps_of <"$work/out_game" >>"$work/fps_game"
  rss_of <"$work/out_ref" >>"$work/rss_ref"
  rss_of <"$work/out_game" >>"$work/rss_game"
  echo "round $r: fps minimal $(tail -n1 "$work/fps_ref"), game $(tail -n1 "$work/fps_game")"
done

: >"$work/first_ref"; : >"$work/first_game"
for r in $(seq 1 $((rounds * 3))); do
  "$build/platform/sdl/reference_gl" --first-frame "$(date +%s%N)" | awk '{print $2}' >>"$work/first_ref"
  "$build/bench/shell/first_frame_probe" "$(date +%s%N)" | awk '{print $2}' >>"$work/first_game"
done

fps_ref=$(median <"$work/fps_ref" | xargs printf "%.0f"); fps_game=$(median <"$work/fps_game" | xargs printf "%.0f")
first_ref=$(median <"$work/first_ref"); first_game=$(median <"$work/first_game")
rss_ref=$(median <"$work/rss_ref"); rss_game=$(median <"$work/rss_game")
echo
echo "busy playing screen: game $fps_game fps, minimal $fps_ref fps, ratio $(awk -v a="$fps_game" -v b="$fps_ref" 'BEGIN {printf "%.3f", a / b}') (want >= 0.95)"
echo "launch to first frame: game $first_game ms, minimal $first_ref ms, ratio $(awk -v a="$first_game" -v b="$first_ref" 'BEGIN {printf "%.2f", a / b}') (want <= 1.5)"
echo "peak resident memory: game $((rss_game / 1024)) MB, minimal $((rss_ref / 1024)) MB, difference $(awk -v a="$rss_game" -v b="$rss_ref" 'BEGIN {printf "%.1f", (a - b) / 1024}') MB (want < 20)"

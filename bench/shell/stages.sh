#!/usr/bin/env bash
# Runs startup_stages ROUNDS times (default 30) on a private X server and
# prints the median of each stage of the time to the first frame, in ms.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build/bench}
rounds=${ROUNDS:-30}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGYRE_TESTS=OFF -DGYRE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target startup_stages game_data >/dev/null

source "$root/scripts/private_xvfb.sh"
work=$(mktemp -d)
xvfb_pid=""
trap 'stop_private_xvfb; rm -rf "$work"' EXIT
start_private_xvfb "$work/display"
export SDL_AUDIODRIVER=dummy
cd "$build/data"
for _ in $(seq 1 "$rounds"); do
  "$build/bench/shell/startup_stages" "$(date +%s%N)" >>"$work/stages"
done
awk '{v[$1] = v[$1] " " $2; if (!($1 in seen)) {seen[$1] = 1; order[++n] = $1}}
  END {for (i = 1; i <= n; ++i) print order[i], v[order[i]]}' "$work/stages" |
  while read -r stage values; do
    # shellcheck disable=SC2086 # one value a word
    median=$(printf '%s\n' $values | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}')
    printf '%-18s %8.2f ms\n' "$stage" "$median"
  done

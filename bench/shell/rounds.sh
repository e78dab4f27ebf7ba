# shellcheck shell=bash
# Sourced by the program benchmarks' scripts, whose rounds stand one a line
# in $work/rounds, a column a measurement.
#
# summary EXPR: the median of EXPR (an awk expression of the columns, such as
# '$1 / $2') over the rounds, and its spread from lowest to highest.
summary() {
  # shellcheck disable=SC2154 # work is the sourcing script's
  awk "{print $1}" "$work/rounds" | sort -g |
    awk '{v[NR]=$1} END {m = (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.3f (spread %.3f to %.3f)", m, v[1], v[NR]}'
}

# within_bound WHAT EXPR OP LIMIT: whether the median of EXPR holds OP LIMIT
# (>= or <=); says so either way, and counts a miss in bound_misses, with
# which the benchmark's script ends (bounds_end).
bound_misses=0
within_bound() {
  local what=$1 expr=$2 op=$3 limit=$4 median
  # shellcheck disable=SC2154 # work is the sourcing script's
  median=$(awk "{print $expr}" "$work/rounds" | sort -g |
    awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}')
  if awk -v m="$median" -v l="$limit" -v op="$op" 'BEGIN {exit !((op == ">=") ? m >= l : m <= l)}'; then
    echo "within bound: $what $median, want $op $limit"
  else
    echo "OUT OF BOUND: $what $median, want $op $limit"
    bound_misses=$((bound_misses + 1))
  fi
}
# bounds_end: fails the benchmark when a median missed its bound.
bounds_end() {
  if [[ $bound_misses -gt 0 ]]; then
    echo "$bound_misses of the benchmark's bounds missed" >&2
    exit 1
  fi
}

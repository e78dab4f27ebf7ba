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

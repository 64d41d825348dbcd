#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole pumprate-cli run with --chart against the same run without it, on a generated
# catalogue of ROWS rows (default 10^6) in which half the rows fall below the standard
# (bench/chart_catalogue.py), as processes timed from outside by /usr/bin/time: user + system
# seconds, the two runs interleaved (one of each a round, the order alternating), medians over
# ROUNDS rounds (default 11) after one warm-up of each. Both runs write the rated table to a file;
# the chart goes to a file too. Then the chart's size, and whether rsvg-convert renders it.
#
#   bench/chart_cli.sh [-n ROUNDS] [-r ROWS] [-c CPU] [-w WORK_DIR] PUMPRATE_CLI
#
# CPU pins both runs to that processor (taskset); WORK_DIR (default build/chart-cli-bench) keeps
# the catalogue between calls. Targets: the chart run under 2 times the CPU time of the table
# alone, the chart under 4 MiB.
set -euo pipefail

rounds=11
rows=1000000
cpu=''
work=build/chart-cli-bench
while [ $# -gt 0 ]; do
  case "$1" in
    -n) rounds=$2; shift 2 ;;
    -r) rows=$2; shift 2 ;;
    -c) cpu=$2; shift 2 ;;
    -w) work=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { sed -n '2,/^set /p' "$0" | sed '$d' >&2; exit 2; }
cli=$(realpath "$1")
here=$(dirname "$0")
mkdir -p "$work"
catalogue="$work/catalogue-$rows.csv"
[ -s "$catalogue" ] || python3 "$here/chart_catalogue.py" "$cli" "$rows" "$catalogue"

pin=()
[ -n "$cpu" ] && pin=(taskset -c "$cpu")
# One run's user + system seconds (the last line time writes: a first line tells an exit status
# of 1, which is the catalogue's error rows, as generated).
cpu_seconds() {
  /usr/bin/time -f '%U %S' -o "$work/time" "${pin[@]}" "$@" 2>/dev/null || [ $? -eq 1 ]
  tail -n 1 "$work/time" | awk '{ printf "%.3f\n", $1 + $2 }'
}
table() { cpu_seconds "$cli" -o "$work/table.csv" "$catalogue"; }
chart() { cpu_seconds "$cli" -o "$work/table.csv" --chart "$work/chart.svg" "$catalogue"; }

table >/dev/null
chart >/dev/null
: >"$work/runs"
for ((round = 0; round < rounds; ++round)); do
  if ((round % 2 == 0)); then
    t=$(table)
    c=$(chart)
  else
    c=$(chart)
    t=$(table)
  fi
  echo "$t $c" >>"$work/runs"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
table_median=$(awk '{ print $1 }' "$work/runs" | median)
chart_median=$(awk '{ print $2 }' "$work/runs" | median)
ratio_median=$(awk '{ print $2 / $1 }' "$work/runs" | median)
bytes=$(stat -c %s "$work/chart.svg")
echo "$rows rows, $rounds rounds${cpu:+ on processor $cpu}: CPU time (user + system), medians"
echo "  table alone   ${table_median} s"
echo "  with --chart  ${chart_median} s"
awk -v t="$table_median" -v c="$chart_median" -v r="$ratio_median" 'BEGIN {
  printf "  ratio of the medians %.2f, median of the rounds'"'"' ratios %.2f (target below 2: %s)\n", c / t, r,
    c < 2 * t ? "met" : "NOT met" }'
awk -v b="$bytes" 'BEGIN { printf "  chart %.2f MiB (target below 4 MiB: %s)\n", b / 1048576, b < 4194304 ? "met" : "NOT met" }'
grep -o '<title>[^<]*</title>' "$work/chart.svg" | head -1 | sed 's/<[^>]*>//g; s/^/  its title: /'
if rsvg-convert --format png -o "$work/chart.png" "$work/chart.svg"; then
  echo "  rsvg-convert renders it ($(stat -c %s "$work/chart.png") bytes of PNG)"
else
  echo "  rsvg-convert does NOT render it"
fi

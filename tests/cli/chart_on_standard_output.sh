#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program with the chart named by standard output's own names while the table goes
# there (to a file, to a pipe): refused with exit status 2 and nothing written. With --no-table
# the chart may go there.
#   chart_on_standard_output.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'Q,H,n\n50,20,2900\n' >"$dir/in.csv"
for name in /dev/stdout /proc/self/fd/1; do
  [ -e "$name" ] || continue
  status=0
  timeout 60 "$program" "$dir/in.csv" --chart "$name" >"$dir/out.csv" 2>"$dir/err" || status=$?
  [ "$status" -eq 2 ] || fail "--chart $name > out.csv: exit status $status"
  [ ! -s "$dir/out.csv" ] || fail "--chart $name > out.csv wrote $(head -c 200 "$dir/out.csv")"
  grep -q 'is standard output, where the rated table goes' "$dir/err" || fail "message: $(cat "$dir/err")"
  status=0
  out=$(timeout 60 "$program" "$dir/in.csv" --chart "$name" 2>/dev/null | cat) || status=$?
  [ "$status" -eq 2 ] && [ -z "$out" ] || fail "--chart $name | cat: exit status $status, wrote $out"
  timeout 60 "$program" "$dir/in.csv" --no-table --chart "$name" >"$dir/out.svg" 2>/dev/null ||
    fail "--no-table --chart $name > out.svg"
  grep -q '</svg>' "$dir/out.svg" || fail "--no-table --chart $name: no chart"
done
[ "$(ls -A "$dir" | tr '\n' ' ')" = "err in.csv out.csv out.svg " ] || fail "files left: $(ls -A "$dir")"
echo "ok: the chart is never standard output while the table goes there"

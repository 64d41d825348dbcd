#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the Calculate command's driver of two builds over the same generated duties, half with "."
# and half with "," as the separator, and requires identical output.
#   compare_drivers.sh LINES REFERENCE_DRIVER -- DRIVER_COMMAND...
# REFERENCE_DRIVER is the native (Linux) driver; DRIVER_COMMAND runs the other one, for example
# through Wine. A missing reference driver skips the test (exit 77): build it first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lines="$1"
reference="$2"
shift 2
[ "${1:-}" = "--" ] && shift
if [ ! -x "$reference" ]; then
  echo "no reference driver at $reference: build the release preset first" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
for separator in . ,; do
  half=$((lines / 2))
  python3 "$here/make_duties.py" "$separator" "$half" >"$work/duties"
  "$reference" --sep "$separator" <"$work/duties" >"$work/expected"
  start=$EPOCHREALTIME
  "$@" --sep "$separator" <"$work/duties" >"$work/actual"
  seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')
  rated=$(grep -c '^OK' "$work/expected" || true)
  if cmp -s "$work/expected" "$work/actual"; then
    echo "separator \"$separator\": $half lines ($rated rated, $((half - rated)) errors) identical; ${seconds} s"
  else
    echo "separator \"$separator\": outputs differ (duty, then output):" >&2
    diff <(paste "$work/duties" "$work/expected") <(paste "$work/duties" "$work/actual") | head -n 40 >&2 || true
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program's chart of the example catalogue: with --no-table nothing on standard output,
# well-formed XML (xmllint), static self-contained SVG 1.1 (check_svg.py), and the very chart the
# chart library makes of the same rows (docs/chart.svg).
#   chart_cli.sh SOURCE_DIR WORK_DIR PROGRAM_COMMAND...
set -euo pipefail
source_dir="$1"
work="$2"
shift 2
rm -rf "$work"
mkdir -p "$work"
cp "$source_dir/docs/example-catalogue.csv" "$work/"
cd "$work"
"$@" --no-table --chart chart.svg example-catalogue.csv >stdout.txt 2>stderr.txt || status=$?
[ "${status:-0}" -eq 1 ] || { echo "FAIL: exit status ${status:-0} (the example has one row in error)"; cat stderr.txt; exit 1; }
[ ! -s stdout.txt ] || { echo "FAIL: --no-table wrote to standard output"; exit 1; }
xmllint --noout chart.svg
python3 "$source_dir/tests/chart/check_svg.py" chart.svg "IS80-65-250" "XA-12000" "example-catalogue.csv"
cmp chart.svg "$source_dir/docs/chart.svg" || { echo "FAIL: the chart differs from docs/chart.svg"; exit 1; }
[ "$(ls -A | sort | tr '\n' ' ')" = "chart.svg example-catalogue.csv stderr.txt stdout.txt " ] ||
  { echo "FAIL: files left: $(ls -A)"; exit 1; }
echo "ok: the chart is valid static SVG and equals the chart library's"

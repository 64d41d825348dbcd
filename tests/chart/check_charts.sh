#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the charts of the example catalogue, of one whose cells hold markup, control characters
# and bytes that are no UTF-8, and of a long one drawn as marks and a density layer, and checks
# each: well-formed XML (xmllint), static self-contained SVG 1.1 (check_svg.py), the markup of
# the cells there as text; the long one renders in rsvg-convert.
#   check_charts.sh SOURCE_DIR WORK_DIR TOOL_COMMAND...
# TOOL_COMMAND is chart_example, or an emulator and its arguments followed by it.
set -euo pipefail
source_dir="$1"
work="$2"
shift 2
mkdir -p "$work"
here="$source_dir/tests/chart"

"$@" example-catalogue.csv <"$source_dir/docs/example-catalogue.csv" >"$work/example.svg"
xmllint --noout "$work/example.svg"
python3 "$here/check_svg.py" "$work/example.svg" "IS80-65-250" "XA-12000"

"$@" "hostile <b>&amp;</b>.csv" <"$here/hostile-catalogue.csv" >"$work/hostile.svg"
xmllint --noout "$work/hostile.svg"
python3 "$here/check_svg.py" "$work/hostile.svg" \
  "<script>alert(1)</script>" "A&B <b>bold</b> \"q\" 'a'" "]]><!-- x --><?pi?>" $'ctl\x7f tab\there' \
  "&amp;&#0;<svg onload=alert(1)>" '<image href="http://example.invalid/x.png"/>' \
  "hostile <b>&amp;</b>.csv"
# 30000 rows over the whole flow curve, measured values from 40 % to 99 %: more than the marks'
# budget below the standard, so that the density layer has every kind of cell.
awk 'BEGIN {
  print "型号,流量(m3/h),扬程(m),转速(r/min),效率(%)"
  split("2900 1450 980", speeds, " ")
  for (i = 0; i < 30000; i++) {
    j = (i * 7919) % 30000
    printf "L%d,%.1f,%d,%s,%.1f\n", j, 2 * 5000 ^ ((j % 997) / 997), 10 + j % 91, speeds[j % 3 + 1], 40 + (j * 13 % 5900) / 100
  }
}' >"$work/long-catalogue.csv"
"$@" long-catalogue.csv <"$work/long-catalogue.csv" >"$work/long.svg"
xmllint --noout "$work/long.svg"
python3 "$here/check_svg.py" "$work/long.svg" "（标记 4000 台，密度 " "未绘标记的泵，实测效率 < 标准效率："
rsvg-convert --format png -o "$work/long.png" "$work/long.svg"
[ -s "$work/long.png" ] || { echo "rsvg-convert drew nothing of the long chart" >&2; exit 1; }
echo "charts are valid, static and keep the cells as text; the long one renders"

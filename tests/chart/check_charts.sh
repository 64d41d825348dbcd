#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the charts of the example catalogue and of one whose cells hold markup, control
# characters and bytes that are no UTF-8, and checks each: well-formed XML (xmllint), static
# self-contained SVG 1.1 (check_svg.py), the markup of the cells there as text.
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
echo "charts are valid, static and keep the cells as text"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the chart of the example catalogue, checks it is the one in docs/, renders it with
# rsvg-convert in fonts pinned to the Debian fonts the project installs (DejaVu Sans and
# WenQuanYi Micro Hei, through a private fontconfig file) and compares the picture with
# docs/chart.png pixel by pixel: a lost curve, a broken axis or a missing mark changes thousands
# of pixels; the anti-aliasing of another rendering library version, a few.
#   render_example.sh SOURCE_DIR WORK_DIR TOOL_COMMAND...
# With PUMPRATE_UPDATE_CHART=1 it writes docs/chart.svg and docs/chart.png instead.
set -euo pipefail
source_dir="$1"
work="$2"
shift 2
mkdir -p "$work"
# Pixels that may differ by more than the fuzz (of 1000 × 590).
allowed=400

cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/wqy</dir>
  <cachedir>$work/font-cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE="$work/fonts.conf"

"$@" example-catalogue.csv <"$source_dir/docs/example-catalogue.csv" >"$work/chart.svg"
rsvg-convert --format png -o "$work/chart.png" "$work/chart.svg"

if [ "${PUMPRATE_UPDATE_CHART:-}" = 1 ]; then
  cp "$work/chart.svg" "$source_dir/docs/chart.svg"
  cp "$work/chart.png" "$source_dir/docs/chart.png"
  echo "wrote docs/chart.svg and docs/chart.png"
  exit 0
fi

cmp "$work/chart.svg" "$source_dir/docs/chart.svg" ||
  { echo "docs/chart.svg is not the example's chart (PUMPRATE_UPDATE_CHART=1 remakes it)" >&2; exit 1; }
differing=$(compare -metric AE -fuzz 20% "$source_dir/docs/chart.png" "$work/chart.png" "$work/difference.png" 2>&1 ||
  true)
echo "pixels differing from docs/chart.png: $differing (at most $allowed)"
case "$differing" in
  '' | *[!0-9]*) echo "compare failed: $differing" >&2; exit 1 ;;
esac
[ "$differing" -le "$allowed" ] || { echo "see $work/difference.png" >&2; exit 1; }

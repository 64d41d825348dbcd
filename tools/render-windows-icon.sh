#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows icon packaging/icons/pumprate.ico from the application's artwork: the 32 and
# 48 px pictures are the committed PNGs (render-icons.sh makes them), 16 px is drawn crisp like
# the 32 px one, and 256 px is a smooth rendering of pumprate.svg, all of them in true colour; and
# the 32 px palette PNG once more as a 16-colour picture (ico_16_colours.py). Run it after
# render-icons.sh and commit the .ico: the build uses the committed file and needs none of the
# tools.
#   tools/render-windows-icon.sh      needs rsvg-convert (librsvg2-bin), convert (imagemagick) and python3
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '* { shape-rendering: crispEdges; }' >"$work/crisp.css"

rsvg-convert --stylesheet "$work/crisp.css" -w 16 -h 16 pumprate.svg | convert png:- -strip "$work/16.png"
rsvg-convert -w 256 -h 256 pumprate.svg | convert png:- -strip "$work/256.png"
# Every size as 32-bit colour with alpha; the 256 px picture is stored PNG-compressed, as Windows
# Vista and later read it.
convert "$work/16.png" pumprate-32.png pumprate-48.png "$work/256.png" \
  -depth 8 -alpha on pumprate.ico
python3 ico_16_colours.py pumprate-32.png pumprate.ico

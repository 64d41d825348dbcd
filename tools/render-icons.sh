#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the application icon's PNGs from packaging/icons/pumprate.svg. Run it after changing
# the drawing and commit the PNGs: the build and the tests use the committed files and need
# neither tool.
#   tools/render-icons.sh      needs rsvg-convert (librsvg2-bin) and convert (imagemagick)
#
# pumprate-32.png is the window and task-bar icon: drawn without anti-aliasing so that every
# pixel is one of the drawing's own colours, and stored as a 4-bit palette image (16 colours at
# most, one of them fully transparent). The larger ones are anti-aliased, full-colour renderings
# of the same drawing for the desktop's icon theme.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"

crisp=$(mktemp --suffix=.css)
trap 'rm -f "$crisp"' EXIT
echo '* { shape-rendering: crispEdges; }' >"$crisp"

rsvg-convert --stylesheet "$crisp" -w 32 -h 32 pumprate.svg |
  convert png:- -dither None -colors 16 -strip \
    -define png:bit-depth=4 PNG8:pumprate-32.png

for size in 48 64 128; do
  rsvg-convert -w "$size" -h "$size" pumprate.svg |
    convert png:- -strip "pumprate-$size.png"
done

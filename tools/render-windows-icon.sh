#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows icon packaging/icons/pumprate.ico from the application's artwork, at every size
# Windows asks for from 100 % to 200 % scaling (small icons 16, 20, 24, 32 px; large ones 32, 40,
# 48, 64 px; 256 px for Explorer's largest views), all of them in true colour, and the 32 px
# palette PNG once more as a 16-colour picture (ico_16_colours.py). Up to 32 px the pictures are
# drawn crisp like the 32 px one (the committed pumprate-32.png), so title bars show sharp edges;
# from 40 px on they are smooth renderings of pumprate.svg (48 and 64 px the committed PNGs).
# Run it after render-icons.sh and commit the .ico: the build uses the committed file and needs
# none of the tools.
#   tools/render-windows-icon.sh      needs rsvg-convert (librsvg2-bin), convert (imagemagick) and python3
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '* { shape-rendering: crispEdges; }' >"$work/crisp.css"

for size in 16 20 24; do
  rsvg-convert --stylesheet "$work/crisp.css" -w "$size" -h "$size" pumprate.svg | convert png:- -strip "$work/$size.png"
done
for size in 40 256; do
  rsvg-convert -w "$size" -h "$size" pumprate.svg | convert png:- -strip "$work/$size.png"
done
# Every size up to 64 px as a 32-bit bitmap with alpha; the 256 px picture is stored PNG-compressed,
# as Windows Vista and later read it (ico_16_colours.py puts it in as it is).
convert "$work/16.png" "$work/20.png" "$work/24.png" pumprate-32.png "$work/40.png" pumprate-48.png \
  pumprate-64.png -depth 8 -alpha on pumprate.ico
python3 ico_16_colours.py pumprate-32.png pumprate.ico "$work/256.png"

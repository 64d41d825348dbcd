#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's picture of the window: the program on a private X server with jwm, the
# sample duty (50 m3/h, 20 m, 2900 r/min) calculated, the window cut out with its frame.
#   tools/screenshot.sh <program> [output.png]      (needs imagemagick besides the test tools)
set -euo pipefail
program=$1
output=${2:-docs/window.png}
source "$(dirname "$0")/../tests/window/x_session.sh"
x_require import

x_start
x_start_program "$program"
form=$(x_window Form1) || fail "no window titled Form1 appeared: $(cat "$x_work/program.log")"
xdotool windowactivate --sync "$form"
x_wait 10 '[ "$(x_outer_geometry "$form")" = "421 248 370 469" ]' || fail "Form1 did not reach its place"
for text in 50 20 2900; do
  xdotool type --delay 40 "$text"
  xdotool key --delay 40 Tab
done
xdotool key Return
xdotool mousemove 0 0
sleep 1  # let the results and the pressed button repaint before the picture
read -r x y w h < <(x_outer_geometry "$form")
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$output"
echo "wrote $output (${w}x${h})"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a private X server with a window manager, used as a person uses it: a duty
# typed with X key events, "确定" pressed, both results read back through the clipboard, a bad
# flow answered in the error box, Alt+F4 and the close box cancelled, and "退出" → Confirm → OK
# ending the program with exit status 0.
#   end_to_end.sh <program>
set -euo pipefail
program=$1
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/../support/golden_texts.sh"
IFS=$'\t' read -r example_ns example_efficiency < <(golden_texts 50 20 2900)
x_require xclip

# Copies the focused box's selected text and prints the clipboard once it reads Want, or what it
# read last after ten seconds.
copied=''
expect_copied() {
  local want=$1
  xdotool key ctrl+c
  x_wait 10 'copied=$(xclip -o -selection clipboard 2>/dev/null || true); [ "$copied" = "$want" ]' ||
    fail "the box reads '$copied', expected '$want'"
}

key() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

x_start
x_start_program "$program"
form=$(x_window Form1) || fail "no window titled Form1 appeared: $(cat "$x_work/program.log")"
xdotool windowactivate --sync "$form"

# The window stands at 421,248 with an outer size of 370 x 469, frame included.
x_wait 10 '[ "$(x_outer_geometry "$form")" = "421 248 370 469" ]' ||
  fail "Form1's frame is at $(x_outer_geometry "$form"), expected 421 248 370 469"

# Edit1 has the focus at start: type the duty, Tab to "确定", press it with Enter.
type_text 50
key Tab
type_text 20
key Tab
type_text 2900
key Tab Return
key Tab  # into Edit4, which selects its text
expect_copied "$example_ns"
key Tab
expect_copied "$example_efficiency"

# A flow that is no number: the error box, titled after the executable, and nothing changes.
key Tab Tab  # past "退出" round to Edit1, selecting its text
type_text abc
key Tab Tab Tab Return
box=$(x_window pumprate 10) || fail "no error box titled pumprate appeared"
key Return
x_wait 10 'x_window_gone pumprate' || fail "the error box did not close on Enter"
key Tab  # the focus is back on "确定": on to Edit4
expect_copied "$example_ns"

# Alt+F4 and the close box ask; Esc and Cancel keep the window.
key alt+F4
confirm=$(x_window Confirm 10) || fail "Alt+F4 showed no Confirm dialog"
read -r cx cy cw ch < <(x_outer_geometry "$confirm")
centre_x=$((cx + cw / 2)) centre_y=$((cy + ch / 2))
[ "$centre_x" -ge 510 ] && [ "$centre_x" -le 514 ] && [ "$centre_y" -ge 382 ] && [ "$centre_y" -le 386 ] ||
  fail "the Confirm dialog is centred at $centre_x,$centre_y, not on the screen's centre 512,384"
key Escape
x_wait 10 'x_window_gone Confirm' || fail "Esc did not answer the Confirm dialog"

read -r fx fy fw fh < <(x_outer_geometry "$form")
xdotool mousemove --sync $((fx + fw - 10)) $((fy + 13)) click 1  # the close box, right in the title bar
x_window Confirm 10 >/dev/null || fail "the close box showed no Confirm dialog"
key Tab Return  # Cancel
x_wait 10 'x_window_gone Confirm' || fail "Cancel did not answer the Confirm dialog"
x_window Form1 1 >/dev/null || fail "Form1 closed although the answer was Cancel"
xdotool windowactivate --sync "$form"
key Tab  # the focus came back to where it was (Edit4), so on to Edit5
expect_copied "$example_efficiency"

# "退出", then OK: the program ends with exit status 0.
key Tab Return
x_window Confirm 10 >/dev/null || fail "退出 showed no Confirm dialog"
key Return
status=0
x_wait 10 '! kill -0 "$x_program_pid" 2>/dev/null' || fail "the program was still running after OK"
wait "$x_program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit status $status"
echo "typed 50, 20, 2900: Edit4 $example_ns, Edit5 $example_efficiency; error box, Alt+F4, close box and exit as expected"

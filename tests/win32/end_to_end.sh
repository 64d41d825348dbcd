#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real pumprate.exe under Wine on a private X server with a window manager, used as a person
# uses it: a duty typed with X key events and each result read from the box the focus is in, bad
# input answered in the error box with Form1 active again after OK, the confirmation on Alt+F4
# answered Cancel in each of its six ways with Form1 left active (for the window manager and the X
# input focus too) and the focus where it was, a log-off refused by Cancel for both of its
# top-level windows and Wine's own session end refused, the decimal separator changed while the
# program runs, minimising and restoring through the window manager, "退出" → OK ending it with
# exit status 0, and a log-off agreed by OK ending it too.
#   end_to_end.sh WINE_RUN WINDOW_PROBE.exe PUMPRATE.exe [SCREENSHOT.png]
set -euo pipefail
wine_run=$1 probe=$2 program=$3 screenshot=${4:-}
source "$(dirname "$0")/../window/x_session.sh"
source "$(dirname "$0")/../support/golden_texts.sh"
IFS=$'\t' read -r example_ns example_efficiency < <(golden_texts 50 20 2900)

key() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 60 "$1"; }
# The box with the focus reads $1. Read by the probe rather than through the clipboard: Wine's
# clipboard meets X on the display of Wine's desktop process, which need not be this one.
focused=''
expect_focused() {
  local want=$1
  x_wait 10 'focused=$("$wine_run" "$probe" focused-text 2>/dev/null | tr -d "\r"); [ "$focused" = "$want" ]' ||
    fail "the box with the focus reads '$focused', expected '$want'"
}
# Waits for the dialog titled $1 and checks that its texts include $2.
dialog=''
expect_dialog() {
  local title=$1 want=$2
  x_wait 20 'dialog=$("$wine_run" "$probe" dialog "$title" 2>/dev/null | tr -d "\r"); [ -n "$dialog" ]' ||
    fail "no dialog titled $title appeared"
  grep -qxF -- "$want" <<<"$dialog" || fail "the $title dialog reads: $dialog"
}
dialog_gone() { ! "$wine_run" "$probe" dialog "$1" >/dev/null 2>&1; }
# After a dialog ($1 says how it was answered): Form1 is the window manager's active window and
# has the X input focus, and Wine has it active and in the foreground with the focus as the probe
# read it before ($2).
expect_form_active() {
  local after
  x_wait 5 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$form" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$form" ]' ||
    fail "after $1 the active X window is '$(xdotool getactivewindow 2>/dev/null)' and the input focus" \
      "'$(xdotool getwindowfocus 2>/dev/null)', not Form1 ($form)"
  after=$("$wine_run" "$probe" focus | tr -d '\r')
  [ "$after" = "$2" ] || fail "after $1: $after, expected $2"
}
# Puts the separator back, whatever happened, for the next test in this Wine prefix.
restore_separator() { "$wine_run" "$probe" separator . >/dev/null 2>&1 || true; }

x_start
"$wine_run" "$program" >"$x_work/program.log" 2>&1 &
x_program_pid=$!
x_pids+=("$x_program_pid")
trap 'restore_separator; x_cleanup' EXIT
form=$(x_window Form1 60) || fail "no window titled Form1 appeared"
xdotool windowactivate --sync "$form"
read -r fx fy fw fh < <(x_outer_geometry "$form")
# Wine draws the frame through the window manager, which may round it by a pixel.
((fx >= 419 && fx <= 423 && fy >= 246 && fy <= 250 && fw >= 368 && fw <= 372 && fh >= 467 && fh <= 471)) ||
  fail "Form1's frame is at $fx $fy $fw $fh, expected 421 248 370 469"

# The window and the one behind the task-bar button carry the application icon in both of the
# system's sizes, as Wine hands them to the window manager.
application=$(xprop -id "$form" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$application" ] || fail "Form1 has no owner window"
for window in "$form" "$application"; do
  icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | paste -sd ' ')
  [ "$icons" = "Icon (32 x 32) Icon (16 x 16)" ] || fail "window $window carries the icons '$icons'"
done

# Edit1 has the focus: type the duty, Tab to "确定", press it with Enter, read both results.
type_text 50; key Tab; type_text 20; key Tab; type_text 2900; key Tab Return
[ -z "$screenshot" ] || { sleep 1; import -window "$form" -frame "$screenshot" 2>/dev/null ||
  import -window root -crop "${fw}x${fh}+${fx}+${fy}" +repage "$screenshot"; }
key Tab
expect_focused "$example_ns"
key Tab
expect_focused "$example_efficiency"

# A flow that is no number: the error box titled after the executable; then the focus is back on
# "确定" and nothing changed.
key Tab Tab
type_text abc
key Tab Tab Tab
focus_before=$("$wine_run" "$probe" focus | tr -d '\r')
key Return
expect_dialog pumprate "'abc' is not a valid floating point value."
key Return
x_wait 10 'dialog_gone pumprate' || fail "the error box did not close on Enter"
expect_form_active "OK in the error box" "$focus_before"
key Tab
expect_focused "$example_ns"

# A head of 0: division by zero.
key Tab Tab Tab
type_text 50; key Tab; type_text 0; key Tab Tab Return
expect_dialog pumprate "Floating point division by zero."
key Return
x_wait 10 'dialog_gone pumprate' || fail "the error box did not close on Enter"
key shift+Tab shift+Tab
type_text 20
key Tab

# Alt+F4 asks; every way of cancelling keeps the window and its texts, and leaves Form1 active,
# for Wine and for the X server (the window manager's active window and the input focus), with
# the focus on the control that had it.
focus_before=$("$wine_run" "$probe" focus | tr -d '\r')
[ "${focus_before#active 1 foreground 1 focus }" != "$focus_before" ] || fail "Form1 is not active: $focus_before"
for way in "a click on Cancel" "Enter on Cancel" "Space on Cancel" Esc "the close box" "Alt+F4"; do
  key alt+F4
  expect_dialog Confirm "确实要退出程序吗？"
  confirm=$(x_window Confirm 5) || fail "the Confirm dialog has no X window"
  case $way in
    "a click on Cancel")
      read -r bx by < <("$wine_run" "$probe" button Confirm Cancel | tr -d '\r')
      xdotool mousemove "$bx" "$by" click 1 ;;
    "Enter on Cancel") key Tab Return ;;
    "Space on Cancel") key Tab space ;;
    Esc) key Escape ;;
    "the close box")
      # jwm's close button ends the title bar, as tall as the frame's top.
      read -r cx cy cw _ < <(x_outer_geometry "$confirm")
      title=$(xprop -id "$confirm" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ' | cut -d, -f3)
      xdotool mousemove $((cx + cw - title / 2 - 3)) $((cy + title / 2)) click 1 ;;
    "Alt+F4") key alt+F4 ;;
  esac
  x_wait 10 'dialog_gone Confirm' || fail "$way did not answer the Confirm dialog"
  x_window Form1 1 >/dev/null || fail "Form1 closed although the answer was $way"
  expect_form_active "$way" "$focus_before"
done
xdotool mousemove 0 0
key Tab Tab
expect_focused "$example_ns"

# The log-off question, asked of Form1 and then of the application's window as Windows asks every
# top-level window: Cancel refuses it for both, asked once.
"$wine_run" "$probe" query-end-session form,application >"$x_work/session.txt" 2>/dev/null &
session_pid=$!
expect_dialog Confirm "确实要退出程序吗？"
key Tab Return
wait "$session_pid" || true
[ "$(tr -d '\r' <"$x_work/session.txt" | paste -sd ' ')" = "refused refused" ] ||
  fail "the log-off was not refused by both windows: $(cat "$x_work/session.txt")"
x_window Form1 1 >/dev/null || fail "Form1 closed although the log-off was refused"

# Wine's own session end (every window asked at once): Cancel refuses it and the program runs on.
"$wine_run" wineboot --end-session >"$x_work/wineboot.txt" 2>&1 &
wineboot_pid=$!
expect_dialog Confirm "确实要退出程序吗？"
key Escape
wineboot_status=0
wait "$wineboot_pid" || wineboot_status=$?
[ "$wineboot_status" -ne 0 ] || fail "wineboot --end-session went through although the answer was Cancel"
x_wait 10 'dialog_gone Confirm' || fail "the Confirm dialog stayed after Cancel"
kill -0 "$x_program_pid" 2>/dev/null || fail "the program ended although the session end was refused"
x_window Form1 1 >/dev/null || fail "Form1 closed although the session end was refused"
xdotool windowactivate --sync "$form"

# The separator changed to "," while the program runs: the next rating reads and writes commas.
"$wine_run" "$probe" separator , || fail "could not change the separator"
xdotool windowactivate --sync "$form"
key Tab Tab Tab  # Edit4 → Edit5 → 退出 → Edit1, its text selected
type_text 12,5
key Tab Tab Tab Return
# An error box for "12,5" comes within moments when the change was not seen; none in five seconds
# means the rating took it.
if ! x_wait 5 '! dialog_gone pumprate'; then
  key Tab
  edit4=$(golden_texts 12,5 20 2900 comma | cut -f1)
  expect_focused "$edit4"
  separator_note="the separator another program set was read while running"
else
  # Wine 8 keeps a program's copy of the user's locale settings from its first reading, so a
  # change another program makes is not seen in pumprate.exe: "12,5" is still no number to it.
  # What the program does on WM_SETTINGCHANGE is checked in-process by win32_window_tests.
  expect_dialog pumprate "'12,5' is not a valid floating point value."
  key Return
  x_wait 10 'dialog_gone pumprate' || fail "the error box did not close on Enter"
  separator_note="the separator another program set was not seen: Wine keeps each program's copy of the locale settings (the reading on WM_SETTINGCHANGE is checked in-process)"
  key Tab
  edit4=$example_ns
fi
restore_separator

# Minimised through the window manager, the form goes behind the application's window, which
# becomes iconic; activating that window, as its task-bar button does, brings the form back with
# the focus and the texts it had. Each step waits for the X state it leads to.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p' | head -n 1; }
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State/ {print $3}'; }
xdotool windowminimize "$form"
x_wait 20 '[ "$(wm_state "$application")" = Iconic ] && [ "$(map_state "$form")" != IsViewable ]' ||
  fail "minimising Form1 left the application $(wm_state "$application") and Form1 $(map_state "$form")"
xdotool windowactivate "$application" 2>/dev/null
x_wait 20 '[ "$(map_state "$form")" = IsViewable ] && [ "$(wm_state "$application")" = Normal ]' ||
  fail "activating the application left it $(wm_state "$application") and Form1 $(map_state "$form")"
xdotool windowactivate --sync "$form"
expect_focused "$edit4"

# "退出" (two Tabs on from Edit4), then OK: the program ends with exit status 0.
x_window Form1 1 >/dev/null || fail "Form1 is gone"
key Tab Tab Return
expect_dialog Confirm "确实要退出程序吗？"
key Return
x_wait 20 '! kill -0 "$x_program_pid" 2>/dev/null' || fail "the program was still running after OK"
status=0
wait "$x_program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit status $status"

# A log-off asked of the application's window and then of Form1: OK agrees for both, asked once,
# and the session ending closes the program with status 0.
"$wine_run" "$program" >"$x_work/program.log" 2>&1 &
x_program_pid=$!
x_pids+=("$x_program_pid")
form=$(x_window Form1 60) || fail "no window titled Form1 appeared the second time"
xdotool windowactivate --sync "$form"
"$wine_run" "$probe" query-end-session application,form >"$x_work/session.txt" 2>/dev/null &
session_pid=$!
expect_dialog Confirm "确实要退出程序吗？"
key Return
wait "$session_pid" || true
[ "$(tr -d '\r' <"$x_work/session.txt" | paste -sd ' ')" = "agreed agreed" ] ||
  fail "the log-off was not agreed by both windows: $(cat "$x_work/session.txt")"
x_wait 20 '! kill -0 "$x_program_pid" 2>/dev/null' || fail "the program was still running after the session ended"
status=0
wait "$x_program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the session's end ended the program with exit status $status"
echo "50, 20, 2900 rated and read back; error boxes for abc and a head of 0; each way of cancelling the" \
  "Confirm dialog kept the window, left it active and the focus where it was;" \
  "the log-off refused on Cancel by Form1 and the application's window, asked once; wineboot's session end" \
  "refused on Cancel; $separator_note; minimised and restored; OK ended the program with status 0;" \
  "a log-off agreed on OK by both windows, asked once, ended it with status 0"

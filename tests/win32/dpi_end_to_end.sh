#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real pumprate.exe under Wine at every usual display scaling: 96, 120, 144, 168 and 192 dots
# per inch (Wine takes them from HKCU\Control Panel\Desktop LogPixels, read by each program as it
# starts), on an X screen large enough for the largest. Measured from beside it by window_probe:
# at 96 dpi the layout is taken as the reference; at every other density the client area is the
# reference's scaled by D/96 (±3 px), every control's rectangle the reference's scaled (within 3 %
# or 2 px), no scroll bar shows, the whole window lies on the screen and both of the program's
# windows carry the application icon at the density's sizes. The Confirm dialog's icon and text
# are not cut, it is wider at each density than at the one before, and OK ends the program with
# status 0. Inside a program of its own at each density, win32_window_tests checks that every
# caption fits its control in its own font, that the rule is one unbroken line whole to its end,
# that Tabbing through the result boxes leaves both showing their beginning, and that the Confirm
# dialog's text stands centred on its icon as in the system's message box.
#   dpi_end_to_end.sh WINE_RUN WINDOW_PROBE.exe PUMPRATE.exe WIN32_WINDOW_TESTS.exe [SCREENSHOT.png]
# With SCREENSHOT, the window at 144 dpi with the sample duty rated is saved there.
set -euo pipefail
wine_run=$1 probe=$2 program=$3 window_tests=$4 screenshot=${5:-}
# 192 dpi makes the window about 760 x 1000 pixels with its frame.
x_screen=1600x1200x24
source "$(dirname "$0")/../window/x_session.sh"

desktop='HKCU\Control Panel\Desktop'
set_dpi() { "$wine_run" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
# Puts the prefix back to 96 dpi for the tests after this one, whatever happened.
restore_dpi() { "$wine_run" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true; }
dialog_shows() { "$wine_run" "$probe" dialog "$1" >/dev/null 2>&1; }

# The icons at this density, as Form1 and the window behind the task-bar button hand them to the
# window manager: the large and the small icon at the sizes Windows asks for (small 16, 20, 24,
# 28, 32 px at 96 to 192 dpi, large twice that), each the program's own picture of that size where
# its .ico has one, and 28 and 56 px made from the next larger.
icon_file="$(dirname "$0")/../../packaging/icons/pumprate.ico"
check_icons() {  # check_icons DPI FORM
  local dpi=$1 small=$(($1 / 6)) window owner
  owner=$(xprop -id "$2" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  for window in "$2" "$owner"; do
    xprop -notype -id "$window" 32c _NET_WM_ICON >"$x_work/icons.txt"
    python3 "$(dirname "$0")/window_icons.py" "$icon_file" $((2 * small)) "$small" <"$x_work/icons.txt" \
      >"$x_work/icons-checked.txt" 2>&1 || fail "at $dpi dpi, window $window: $(cat "$x_work/icons-checked.txt")"
  done
  echo "icons at $dpi dpi: $(cat "$x_work/icons-checked.txt")"
}

x_start
trap 'restore_dpi; x_cleanup' EXIT
reference="$x_work/layout-96.txt"
per_dpi_tests='Win32Window.EveryCaptionFitsItsControlInItsFont:Win32Window.TheRuleIsOneUnbrokenLineAtTheFontsUnderlineWholeToItsEnd'
per_dpi_tests+=':Win32Window.TabbingThroughTheResultsLeavesBothShowingTheirBeginning'
per_dpi_tests+=':Win32Window.TheConfirmDialogCentresItsTextOnItsIconAsTheSystemsBoxDoes'
dialog_width=0
for dpi in 96 120 144 168 192; do
  set_dpi "$dpi"
  "$wine_run" "$program" >"$x_work/program.log" 2>&1 &
  x_program_pid=$!
  x_pids+=("$x_program_pid")
  form=$(x_window Form1 60) || fail "no window titled Form1 appeared at $dpi dpi"
  xdotool windowactivate --sync "$form"
  check_icons "$dpi" "$form"
  if [ "$dpi" = 96 ]; then
    "$wine_run" "$probe" layout | tr -d '\r' >"$reference" || fail "could not read the layout at 96 dpi"
    grep -q '^control' "$reference" || fail "no controls in the layout at 96 dpi: $(cat "$reference")"
  else
    "$wine_run" "$probe" compare-layout "$(winepath -w "$reference" 2>/dev/null)" | tr -d '\r' >"$x_work/layout.txt" ||
      fail "$(cat "$x_work/layout.txt")"
  fi
  if [ "$dpi" = 144 ] && [ -n "$screenshot" ]; then
    xdotool type --delay 60 50; xdotool key --delay 60 Tab
    xdotool type --delay 60 20; xdotool key --delay 60 Tab
    xdotool type --delay 60 2900; xdotool key --delay 60 Tab Return
    xdotool mousemove 0 0
    sleep 1
    import -window "$form" -frame "$screenshot"
  fi
  # The Confirm dialog at this density: nothing cut; OK ends the program.
  "$wine_run" "$probe" close-form || fail "could not ask Form1 to close at $dpi dpi"
  x_wait 20 'dialog_shows Confirm' || fail "no Confirm dialog at $dpi dpi"
  "$wine_run" "$probe" check-dialog Confirm | tr -d '\r' >"$x_work/dialog.txt" || fail "$(cat "$x_work/dialog.txt")"
  # The dialog grows with the message font at every step of the density.
  width=$(sed -n 's/.*client area \([0-9]*\) x .*/\1/p' "$x_work/dialog.txt")
  [ -n "$width" ] && [ "$width" -gt "$dialog_width" ] ||
    fail "the Confirm dialog is ${width:-?} pixels wide at $dpi dpi, not wider than the $dialog_width before"
  dialog_width=$width
  xdotool key Return
  x_wait 20 '! kill -0 "$x_program_pid" 2>/dev/null' || fail "the program was still running after OK at $dpi dpi"
  status=0
  wait "$x_program_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with exit status $status at $dpi dpi"
  "$wine_run" "$window_tests" --gtest_filter="$per_dpi_tests" >"$x_work/per-dpi.txt" 2>&1 ||
    fail "at $dpi dpi: $(cat "$x_work/per-dpi.txt")"
  echo "$(cat "$x_work/dialog.txt"); the window (outer: left top width height; controls by number:" \
    "left top width height shown):"
  if [ "$dpi" = 96 ]; then sed 's/^/  /' "$reference"; else sed 's/^/  /' "$x_work/layout.txt"; fi
done
echo "laid out at 96, 120, 144, 168 and 192 dpi as the 96-dpi window scaled, every caption fitting, the rule" \
  "one unbroken line, the result boxes showing their beginning after Tab, Confirm whole, growing with the" \
  "density and its text centred on its icon"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program on a private X server and checks what its window tells the window manager:
# the class in WM_CLASS must be the desktop entry's StartupWMClass, or docks and task bars do
# not match the running window to its entry; and the window must carry the 32 x 32 icon.
#   window-class.sh <program> <desktop entry>
set -euo pipefail
program=$1
desktop_entry=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

want_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$want_class" ] || fail "$desktop_entry has no StartupWMClass"

source "$(dirname "$0")/../../scripts/lib/x-server.sh"
work=$(mktemp -d)
program_pid=''
cleanup() {
  [ -z "$program_pid" ] || x_end "$program_pid"
  x_server_stop
  rm -rf "$work"
}
trap cleanup EXIT

x_server_start || fail "no X server: $(cat "$x_server_log")"

QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=''
for _ in $(seq 1 120); do
  kill -0 "$program_pid" 2>/dev/null || fail "the program exited: $(cat "$work/program.log")"
  window=$(xwininfo -root -tree | awk '/"Form1"/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.25
done
[ -n "$window" ] || fail "no window titled Form1 appeared"
# The window is listed as soon as it exists; its properties are all set by the time it is mapped.
for _ in $(seq 1 120); do
  xwininfo -id "$window" | grep -q 'Map State: IsViewable' && break
  sleep 0.25
done

wm_class=$(xprop -id "$window" WM_CLASS)
# WM_CLASS(STRING) = "instance", "class"
got_class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
[ "$got_class" = "$want_class" ] ||
  fail "window's class is '$got_class' ($wm_class); the desktop entry has StartupWMClass=$want_class"

xprop -id "$window" -notype _NET_WM_ICON | grep -q 'Icon (32 x 32)' ||
  fail "the window carries no 32 x 32 icon"
echo "WM_CLASS class $got_class, 32 x 32 icon present"

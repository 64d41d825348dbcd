#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long the program takes from exec to its window being mapped, and its peak resident memory,
# against a floor program that shows one empty Qt Widgets window, measured side by side on a
# private Xvfb display with no window manager.
#
#   bench/window_start.sh [-n RUNS] PROGRAM FLOOR [NAME=COMMAND ...]
#
# PROGRAM and FLOOR are executables; each NAME=COMMAND adds one more program to measure beside
# them (a command line, split on spaces), for instance the floor with one more piece of start-up
# work. Every program gets one untimed warm-up run, then RUNS timed runs (default 9), taken in
# turn so that a busy moment of the machine falls on all of them alike. Reported per program:
# the median time from exec to the first MapNotify of a top-level window, and the median peak
# resident set size (VmHWM) read half a second after the window is mapped; then the program's
# ratios to the floor.
set -euo pipefail

runs=9
if [ "${1:-}" = -n ]; then
  runs=$2
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [-n RUNS] PROGRAM FLOOR [NAME=COMMAND ...]" >&2
  exit 2
fi

names=("$(basename "$1")" floor)
commands=("$1" "$2")
shift 2
for extra in "$@"; do
  names+=("${extra%%=*}")
  commands+=("${extra#*=}")
done
for command in "${commands[@]}"; do
  read -r -a words <<<"$command"
  [ -x "${words[0]}" ] || { echo "$0: not an executable: ${words[0]}" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
xev_pid=
cleanup() {
  [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, well above the ones other tools pick first.
display=
for d in $(seq 171 230); do
  [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ] && continue
  Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    xdpyinfo -display ":$d" >/dev/null 2>&1 && { display=":$d"; break; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$display" ] && break
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[ -n "$display" ] || { echo "$0: could not start Xvfb" >&2; exit 1; }

# One listener for the whole session reports every window mapped on the root.
mkfifo "$work/events"
stdbuf -oL xev -display "$display" -root -event substructure >"$work/events" &
xev_pid=$!
exec 3<"$work/events"
sleep 0.3

# The same environment for every program: the real X display, nothing carried over from an
# offscreen test setup.
export DISPLAY="$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Starts one program, waits for its window, prints "microseconds kibibytes".
measure() {
  local -a words
  read -r -a words <<<"$1"
  local line t0 t1 pid hwm=
  # Events of an earlier run (its window's unmapping and destruction) are left behind.
  while read -r -t 0.01 line <&3; do :; done
  t0=$EPOCHREALTIME
  "${words[@]}" >"$work/program.log" 2>&1 &
  pid=$!
  while true; do
    if ! read -r -t 30 line <&3; then
      echo "$0: no window mapped within 30 s: $1" >&2
      kill "$pid" 2>/dev/null || true
      exit 1
    fi
    [[ $line == MapNotify* ]] && break
  done
  t1=$EPOCHREALTIME
  sleep 0.5
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$hwm" ] || { echo "$0: program ended before it was measured: $1" >&2; cat "$work/program.log" >&2; exit 1; }
  echo "$(( (${t1//[.,]/} - ${t0//[.,]/}) )) $hwm"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

count=${#names[@]}
for i in $(seq 0 $((count - 1))); do measure "${commands[$i]}" >/dev/null; done
for run in $(seq 1 "$runs"); do
  # Alternate the order so that neither program always follows the other.
  for k in $(seq 0 $((count - 1))); do
    if ((run % 2)); then i=$k; else i=$((count - 1 - k)); fi
    measure "${commands[$i]}" >>"$work/results.$i"
  done
done

declare -a times rss
for i in $(seq 0 $((count - 1))); do
  times[$i]=$(cut -d' ' -f1 "$work/results.$i" | median)
  rss[$i]=$(cut -d' ' -f2 "$work/results.$i" | median)
done

echo "Window start on Xvfb $display (no window manager), $runs runs each, medians:"
for i in $(seq 0 $((count - 1))); do
  awk -v n="${names[$i]}" -v t="${times[$i]}" -v r="${rss[$i]}" -v ft="${times[1]}" -v fr="${rss[1]}" \
    'BEGIN {printf "  %-16s exec to mapped window %7.1f ms (%.2f× floor)   peak RSS %6.1f MiB (%.2f× floor)\n",
            n, t / 1000, t / ft, r / 1024, r / fr}'
done
awk -v t="${times[0]}" -v r="${rss[0]}" -v ft="${times[1]}" -v fr="${rss[1]}" 'BEGIN {
  printf "Targets: start time within 1.2× of the floor %s (%.2f×); peak RSS within 1.2× of the floor %s (%.2f×)\n",
         (t / ft <= 1.2) ? "met" : "NOT MET", t / ft, (r / fr <= 1.2) ? "met" : "NOT MET", r / fr }'

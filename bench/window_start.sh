#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long a program takes from exec to its window being mapped and to its first drawing, and its
# peak resident memory, against the same window written directly on Qt (bench/bare_window.cpp),
# side by side on a private Xvfb display with no window manager.
#
#   bench/window_start.sh [-n ROUNDS] [-w WINDOW_WATCH] [-T TITLE] [-y YARDSTICK]
#                         [-t TIME_TARGET] [-m MEMORY_TARGET] [-o RESULTS] PROGRAM BARE
#                         [NAME=COMMAND ...]
#
# PROGRAM and BARE are command lines (an executable and its arguments, split on spaces); each
# NAME=COMMAND adds one more program to measure beside them (NAME has no spaces). YARDSTICK names
# BARE in the report ("bare Qt window"); the targets are the largest ratios to it that pass, for
# the time to mapped (1.05) and for the peak memory (1.03). With TITLE, the window timed is the
# first one mapped with that title rather than the first one mapped. Every program gets one untimed
# warm-up run; then each of ROUNDS rounds (default 15) runs every program once, in an order
# shuffled afresh for the round, so that a busy moment of the machine falls on any of them alike.
# WINDOW_WATCH (default build/bench/bench/window_watch) starts each run and times it from outside
# through the X server.
#
# Reported per program, as medians over the rounds: exec to the first MapNotify of its top-level
# window; exec to the first drawing into that window; the processor time its threads had used at
# those two moments, which a busy machine disturbs far less than the times on the clock; and the
# peak resident set size (VmHWM) half a second after the drawing. Beside each figure its ratio to
# BARE: the ratio of the medians, and in brackets the median of the ratios taken round by round
# (the runs of one round share the machine's load). With RESULTS, every run's figures are written
# to that file too, a line each: "PROGRAM ROUND MAP_US PAINT_US MAP_CPU_US PAINT_CPU_US HWM_KIB",
# PROGRAM counted from 0 in the order given.
set -euo pipefail

rounds=15
watch=build/bench/bench/window_watch
yardstick="bare Qt window"
title=()
time_target=1.05
memory_target=1.03
results=''
while [ $# -gt 0 ]; do
  case "$1" in
    -n) rounds=$2; shift 2 ;;
    -w) watch=$2; shift 2 ;;
    -T) title=(--title "$2"); shift 2 ;;
    -y) yardstick=$2; shift 2 ;;
    -t) time_target=$2; shift 2 ;;
    -m) memory_target=$2; shift 2 ;;
    -o) results=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "usage: $0 [-n ROUNDS] [-w WINDOW_WATCH] [-T TITLE] [-y YARDSTICK] [-t TIME_TARGET] [-m MEMORY_TARGET]" \
    "[-o RESULTS] PROGRAM BARE [NAME=COMMAND ...]" >&2
  exit 2
fi
[ -x "$watch" ] || { echo "$0: not an executable: $watch (build the window_watch target)" >&2; exit 2; }

read -r -a words <<<"$1"
names=("$(basename "${words[-1]}")" bare)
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
count=${#names[@]}

source "$(dirname "$0")/../scripts/lib/x-server.sh"
work=$(mktemp -d)
cleanup() {
  x_server_stop
  rm -rf "$work"
}
trap cleanup EXIT

# The X server and the watcher run at a real-time priority where the system allows it (as root):
# on a machine busy with other work they then answer at once, so the times measured are the
# program's own and not the wait of the server or the watcher for a processor. The programs
# measured run at the normal priority (the real-time policy is reset on fork).
rt=()
priority="normal priority"
if chrt -f -R 10 true 2>/dev/null; then
  rt=(chrt -f -R 10)
  priority="X server and watcher at real-time priority"
fi

# A display of our own.
x_server_start 1280x1024x24 "${rt[@]}" || { echo "$0: no X server: $(cat "$x_server_log")" >&2; exit 1; }
display=${DISPLAY#:}

# The same environment for every program: the real X display (x_server_start exported it),
# nothing carried over from an offscreen test setup.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Runs program $1 once; appends "MAP_US PAINT_US MAP_CPU_US PAINT_CPU_US HWM_KIB" to $2.
measure() {
  local -a words
  read -r -a words <<<"${commands[$1]}"
  if ! "${rt[@]}" "$watch" "${title[@]}" "${words[@]}" >>"$2" 2>"$work/watch.log"; then
    echo "$0: ${names[$1]}: $(cat "$work/watch.log")" >&2
    exit 1
  fi
}

for i in $(seq 0 $((count - 1))); do measure "$i" /dev/null; done
for round in $(seq 1 "$rounds"); do
  for i in $(shuf -e $(seq 0 $((count - 1)))); do measure "$i" "$work/results.$i"; done
done

# One line per program and round: "PROGRAM ROUND MAP_US PAINT_US MAP_CPU_US PAINT_CPU_US HWM_KIB".
for i in $(seq 0 $((count - 1))); do awk -v i="$i" '{print i, NR, $0}' "$work/results.$i"; done >"$work/all"
[ -z "$results" ] || cp "$work/all" "$results"

echo "Window start on Xvfb :$display (no window manager, $priority), $rounds rounds in shuffled order," \
  "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo "Medians; × the $yardstick's (in brackets: median of the round-by-round ratios)."
awk -v n="$count" -v names="${names[*]}" -v yardstick="$yardstick" -v tt="$time_target" -v mt="$memory_target" '
  function median(a, m,    s, i, j, t) {
    for (i = 1; i <= m; ++i) s[i] = a[i]
    for (i = 2; i <= m; ++i) for (j = i; j > 1 && s[j - 1] > s[j]; --j) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
    return (m % 2) ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
  }
  { for (c = 1; c <= 5; ++c) v[$1, $2, c] = $(c + 2); if ($2 > rows) rows = $2 }
  END {
    split(names, name, " ")
    for (c = 1; c <= 5; ++c) for (i = 0; i < n; ++i) {
      for (r = 1; r <= rows; ++r) { a[r] = v[i, r, c]; q[r] = v[i, r, c] / v[1, r, c] }
      med[i, c] = median(a, rows); paired[i, c] = median(q, rows)
    }
    w = 14
    for (i = 1; i <= n; ++i) if (length(name[i]) > w) w = length(name[i])
    printf "  %-*s %-25s %-25s %-25s %-25s %s\n", w, "", "exec to mapped", "exec to drawn", "CPU to mapped", "CPU to drawn", "peak RSS"
    for (i = 0; i < n; ++i) {
      printf "  %-*s", w, name[i + 1]
      for (c = 1; c <= 4; ++c) printf " %6.1f ms %4.2f× (%4.2f×)", med[i, c] / 1000, med[i, c] / med[1, c], paired[i, c]
      printf " %5.1f MiB %5.3f× (%5.3f×)\n", med[i, 5] / 1024, med[i, 5] / med[1, 5], paired[i, 5]
    }
    t = med[0, 1] / med[1, 1]; m = med[0, 5] / med[1, 5]
    printf "Targets against the %s: mapped within %s× %s (%.3f×); peak RSS within %s× %s (%.3f×)\n",
      yardstick, tt, (t <= tt + 0) ? "met" : "NOT MET", t, mt, (m <= mt + 0) ? "met" : "NOT MET", m
  }' "$work/all"

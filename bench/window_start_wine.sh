#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program's window start under Wine against the same window written directly on Win32
# (bench/bare_window_win32.cpp): bench/window_start.sh's measurement, each program started as
# "wine PROGRAM.exe" in a Wine prefix of its own.
#
#   bench/window_start_wine.sh [-n ROUNDS] [-w WINDOW_WATCH] [-p PREFIX] [-o RESULTS] [-c CPUS]
#                              PUMPRATE.exe BARE.exe [NAME=BARE_OPTIONS ...]
#
# RESULTS, when given, receives every run's figures (see bench/window_start.sh); like the other
# paths it is taken from the project's root.
# Each NAME=BARE_OPTIONS measures the bare window once more with those options (see
# bench/bare_window_win32.cpp), each adding back one piece of the program's start.
# Both executables are measured as they would be packaged, stripped of their symbol tables.
# PREFIX (default build/windows-bench/wineprefix) is made by tests/windows-build/wine_prefix.sh when
# missing, with the fonts and settings the Windows tests run with. One Wine server serves every
# run, started afresh so that Wine's desktop process, which the first program of a server starts,
# opens on the measurement's display (the untimed warm-up run starts it); the window timed is
# the one titled "Form1", which pumprate.exe maps after the tiny window behind its task-bar button; like the X server, it
# runs at a real-time priority where the system allows it, so that its answers are not held up by
# other work on the machine. The peak resident memory is what Windows reports as the peak working
# set: Wine takes PeakWorkingSetSize from the process's VmHWM.
#
# The whole measurement (X server, Wine server, watcher and programs) runs on the processors CPUS
# names (as taskset takes them; "all" for no restriction). By default it is one processor, the
# highest-numbered this script may use: a program under Wine waits on the Wine server and the X
# server hundreds of times before its window shows, and on a virtual machine with many processors
# each of those waits, when the two sides run on different processors, costs a wake-up whose
# length changes from run to run (seen on 15 processors: one program's start from 69 to 171 ms
# within a run, about twice its time on one processor, and its ratio to the bare window from 1.04
# to 1.11 between runs). On one processor the time measured is the work done, in the programs and
# the servers alike.
#
# Target: both programs' exec → mapped and peak memory within 1.1×; under Wine the absolute times
# say little about Windows, the ratio is what counts.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=15
watch=build/bench/bench/window_watch
prefix=build/windows-bench/wineprefix
results=()
cpus=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr ',-' '\n\n' | tail -n 1)
while [ $# -gt 0 ]; do
  case "$1" in
    -n) rounds=$2; shift 2 ;;
    -w) watch=$2; shift 2 ;;
    -p) prefix=$2; shift 2 ;;
    -o) results=(-o "$2"); shift 2 ;;
    -c) cpus=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "usage: $0 [-n ROUNDS] [-w WINDOW_WATCH] [-p PREFIX] [-o RESULTS] [-c CPUS] PUMPRATE.exe BARE.exe" \
    "[NAME=BARE_OPTIONS ...]" >&2
  exit 2
fi
for program in "$1" "$2"; do [ -f "$program" ] || { echo "$0: no such program: $program" >&2; exit 2; }; done

work=$(mktemp -d)
mkdir "$work/pumprate" "$work/bare"
x86_64-w64-mingw32-strip -o "$work/pumprate/pumprate.exe" "$1"
x86_64-w64-mingw32-strip -o "$work/bare/bare_window.exe" "$2"
shift 2

[ -f "$prefix/system.reg" ] || tests/windows-build/wine_prefix.sh "$prefix" >/dev/null
export WINEPREFIX
WINEPREFIX=$(cd "$prefix" && pwd)
# As tests/windows-build/wine_run.sh runs the tests' programs: the prefix's own locale, no diagnostics.
export LC_ALL=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset LANG LANGUAGE
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineserver -k 2>/dev/null || true
pin=()
if [ "$cpus" != all ] && [ -n "$cpus" ]; then
  pin=(taskset -c "$cpus")
  echo "On processor(s) $cpus (-c all for every processor)."
fi
rt=()
if chrt -f 10 true 2>/dev/null; then rt=(chrt -f 10); fi
"${pin[@]}" "${rt[@]}" wineserver -p

wine=$(command -v wine)
variants=()
for variant in "$@"; do variants+=("${variant%%=*}=$wine $work/bare/bare_window.exe ${variant#*=}"); done
"${pin[@]}" bench/window_start.sh -n "$rounds" -w "$watch" "${results[@]}" -T Form1 -y "bare Win32 window" -t 1.1 -m 1.1 \
  "$wine $work/pumprate/pumprate.exe" "$wine $work/bare/bare_window.exe" "${variants[@]}"

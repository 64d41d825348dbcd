#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows preset with MinGW-w64 and runs its tests under Wine, all in one fresh
# Wine prefix (build/windows/wineprefix) whose server is ended when the run ends, pass or fail.
# The comparison with the Linux build uses build/release's driver: run the release build first
# (scripts/test.sh does), or that test is skipped.
#   scripts/test-windows.sh [CTEST ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

prefix="$PWD/build/windows/wineprefix"
seconds() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", b - a}'; }

# The prefix takes a while to make and needs little of the processor: make it while the
# cross-build runs.
start=$EPOCHREALTIME
mkdir -p build/windows
# On any exit: let the prefix job end, then end the prefix's server and every Wine process in it.
trap 'wait; WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
(
  tests/windows-build/wine_prefix.sh "$prefix"
  echo "== Wine prefix made in $(seconds "$start") s, during the build"
) >build/windows/wineprefix.log 2>&1 &
prefix_job=$!

cmake --preset windows
cmake --build --preset windows -j 2
echo "== Windows build: $(seconds "$start") s"

# The cross-build configures from its toolchain file alone, with no preset's settings.
plain=build/windows-toolchain-only
rm -rf "$plain"
cmake -S . -B "$plain" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >"$plain.log" 2>&1 ||
  { cat "$plain.log" >&2; echo "the cross-build does not configure from its toolchain file alone" >&2; exit 1; }
rm -rf "$plain" "$plain.log"
echo "== configured from the toolchain file alone"

wait "$prefix_job" || { cat build/windows/wineprefix.log >&2; exit 1; }
cat build/windows/wineprefix.log

export WINEPREFIX="$prefix"
# One server for the whole run, kept alive between the tests' programs.
wineserver -p </dev/null >/dev/null 2>&1

# Wine's desktop process is started by the first program of the server and draws through the X
# display that program had: started without one, it leaves every later window unable to open
# ("CreateWindowEx failed"), and started by a window test, it would lose its display when that
# test's private X server ends. So the run has an X server of its own, and the desktop is started
# on it before any test; the window tests still draw on private displays with a window manager.
# Wine takes the screen's size from the desktop process's display, so that display is as large as
# the largest private one: 1600 x 1200, where the window at 192 dpi fits.
source scripts/lib/x-server.sh
trap 'wait "$prefix_job" 2>/dev/null; WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; x_server_stop' EXIT
x_server_start 1600x1200x24 || { echo "no X server: $(cat "$x_server_log")" >&2; exit 1; }
tests/windows-build/wine_run.sh cmd /c exit </dev/null >/dev/null

start=$EPOCHREALTIME
ctest --preset windows -j 2 "$@"
echo "== Windows tests under Wine: $(seconds "$start") s"

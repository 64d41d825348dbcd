#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine: CTest's emulator for the cross-built tests.
#   wine_run.sh PROGRAM.exe [ARGS...]
# The Wine prefix is the one made by tests/windows-build/wine_prefix.sh for the whole test run and named
# by WINEPREFIX; without it the run stops rather than make a prefix of its own for every test.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ ! -f "${WINEPREFIX}/system.reg" ]; then
  echo "wine_run.sh: WINEPREFIX names no Wine prefix; make one with tests/windows-build/wine_prefix.sh DIR" >&2
  echo "and export WINEPREFIX=DIR (scripts/test-windows.sh does both)" >&2
  exit 2
fi
# Wine derives the user's locale from these; a fixed one keeps the prefix's settings in force
# whatever the calling shell's locale is.
export LC_ALL=C.UTF-8
unset LANG LANGUAGE
# Wine's own diagnostics would mix with the program's output.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="

# The first program of a server starts Wine's services (services.exe, winedevice.exe, ...), which
# inherit its output and live as long as the server: writing to CTest's pipe directly would keep
# it open and CTest waiting. So the output goes through files, copied out when the program ends.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit "$status"

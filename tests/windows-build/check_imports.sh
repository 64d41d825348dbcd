#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a Windows executable imports only DLLs that every Windows system has, so it runs
# when copied alone: no MinGW run-time DLL (libstdc++-6, libgcc_s_seh-1, libwinpthread-1).
#   check_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump="$1"
program="$2"
# The Windows system DLLs the program's code and its static run-time may use.
system_dlls='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|oleacc|comctl32|comdlg32|uxtheme|dwmapi|imm32|version|shlwapi|ntdll|ws2_32|winmm|rpcrt4)\.dll$'

dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "no imports found in $program: not a PE executable?" >&2; exit 1; }
foreign=$(printf '%s\n' "$dlls" | tr 'A-Z' 'a-z' | grep -Ev "$system_dlls" || true)
echo "$(basename "$program") imports: $(printf '%s\n' "$dlls" | tr '\n' ' ')"
if [ -n "$foreign" ]; then
  echo "not system DLLs: $(printf '%s\n' "$foreign" | tr '\n' ' ')" >&2
  exit 1
fi

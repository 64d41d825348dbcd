#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the program with its installer under Wine, silently, checks what it put where, then
# uninstalls it and checks that all of it is gone. Runs in the test run's Wine prefix (WINEPREFIX).
#   check_installer.sh SETUP.exe PUMPRATE.exe WINE_RUN PUMPRATE-CLI.exe
set -euo pipefail
setup="$1"
program="$2"
wine_run="$3"
cli="$4"
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix of the test run}"

folder="$WINEPREFIX/drive_c/Program Files/pumprate"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pumprate.lnk"
# The Send-to folder of the user the installer runs as.
send_to_entry() { find "$WINEPREFIX/drive_c/users" -path '*/SendTo/泵效率评定 Pumprate.lnk' 2>/dev/null | grep -q .; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pumprate'
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
registered() { "$wine_run" reg query "$key" /v "$1" 2>/dev/null | grep -q "$2"; }
unregistered() { ! "$wine_run" reg query "$key" >/dev/null 2>&1; }
gone() {  # waits for the uninstaller, which runs on from a copy of itself after it returns
  for _ in $(seq 1 60); do
    [ ! -e "$folder" ] && [ ! -e "$shortcut" ] && ! send_to_entry && return 0
    sleep 0.5
  done
  return 1
}

"$wine_run" "$setup" /S
check "pumprate.exe installed in Program Files" cmp -s "$program" "$folder/pumprate.exe"
check "pumprate-cli.exe installed beside it" cmp -s "$cli" "$folder/pumprate-cli.exe"
check "licence installed beside it" test -f "$folder/LICENSE.txt"
check "uninstaller installed" test -f "$folder/uninstall.exe"
check "Start-menu entry for all users" test -f "$shortcut"
check "Send-to entry for the installing user" send_to_entry
check "registered under Apps with its name" registered DisplayName Pumprate
check "registered with a quiet uninstaller" registered QuietUninstallString 'uninstall.exe" /S'

"$wine_run" "C:\\Program Files\\pumprate\\uninstall.exe" /S
check "program folder, Start-menu and Send-to entries removed" gone
check "uninstall entry removed" unregistered

[ "$failures" -eq 0 ] || exit 1

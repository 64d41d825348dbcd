#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the program with its installer under Wine, silently, checks what it put where and that
# the uninstall entry, the installer and the uninstaller name the product as the program's version
# information does (with pumprate-cli's entry in the Send-to menu) and that the installer and the
# uninstaller each describe themselves, then uninstalls it and checks that all of it is gone, the
# uninstaller's temporary copy included. Runs in the test run's Wine prefix (WINEPREFIX).
#   check_installer.sh SETUP.exe STAGE_FOLDER WINE_RUN FILE...
# STAGE_FOLDER holds the packaged files, FILE... their names; the program is pumprate.exe.
set -euo pipefail
setup="$1"
stage="$2"
wine_run="$3"
shift 3
files=("$@")
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix of the test run}"
here=$(dirname "$0")

folder="$WINEPREFIX/drive_c/Program Files/pumprate"
# The entry in the Send-to folder of the user the installer runs as, and the icon it shows.
send_to_path() { find "$WINEPREFIX/drive_c/users" -path '*/SendTo/泵效率评定 Pumprate.lnk' 2>/dev/null | head -n 1; }
send_to_entry() { [ -n "$(send_to_path)" ]; }
send_to_icon() { python3 "$here/shortcut_icon.py" "$(send_to_path)"; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pumprate'
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
same() {  # same WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || { echo "  $1: \"$2\", expected \"$3\""; return 1; }
}
# A value of the uninstall entry as reg prints it: "    NAME    REG_TYPE    DATA".
registered() {
  "$wine_run" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 \{4\}REG_[A-Z_]* \{4\}//p"
}
unregistered() { ! "$wine_run" reg query "$key" >/dev/null 2>&1; }
# A string of an executable's version information.
version() { python3 "$here/pe_resources.py" "$1" | sed -n "s/^$2=//p"; }
crlf_only() { ! LC_ALL=C grep -q $'[^\r]$' "$1" && [ -s "$1" ]; }
gone() {  # waits for the uninstaller, which runs on from a copy of itself after it returns
  for _ in $(seq 1 60); do
    [ ! -e "$folder" ] && [ ! -e "$shortcut" ] && ! send_to_entry && return 0
    sleep 0.5
  done
  return 1
}
# The copy of itself the uninstaller runs from, in a folder ~nsuN.tmp of the user's temporary
# folder, removed once it has ended.
uninstaller_copy_gone() {
  for _ in $(seq 1 60); do
    find "$WINEPREFIX/drive_c/users" -path '*/Temp/~nsu*.tmp' 2>/dev/null | grep -q . || return 0
    sleep 0.5
  done
  return 1
}
# The folder's size in KiB, rounded up: what Windows' Apps list shows as the program's size.
folder_kib() {
  local bytes=0 file
  for file in "$folder"/*; do bytes=$((bytes + $(stat -c %s "$file"))); done
  echo $(((bytes + 1023) / 1024))
}

product=$(version "$stage/pumprate.exe" ProductName)
company=$(version "$stage/pumprate.exe" CompanyName)
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product.lnk"

"$wine_run" "$setup" /S
for file in "${files[@]}"; do
  check "$file installed in Program Files" cmp -s "$stage/$file" "$folder/$file"
done
check "LICENSE.txt has Windows line ends" crlf_only "$folder/LICENSE.txt"
check "uninstaller installed" test -f "$folder/uninstall.exe"
check "Start-menu entry for all users named \"$product\"" test -f "$shortcut"
check "Send-to entry for the installing user" send_to_entry
check "the Send-to entry shows pumprate-cli.exe's icon" \
  same IconLocation "$(send_to_icon)" 'C:\Program Files\pumprate\pumprate-cli.exe,0'
check "registered under Apps by the program's product name" same DisplayName "$(registered DisplayName)" "$product"
check "registered with the program's company as publisher" same Publisher "$(registered Publisher)" "$company"
check "registered with the program's version" \
  same DisplayVersion "$(registered DisplayVersion)" "$(version "$stage/pumprate.exe" ProductVersion)"
check "registered with the installed folder's size in KiB" \
  same EstimatedSize "$(($(registered EstimatedSize)))" "$(folder_kib)"
check "registered with a quiet uninstaller" \
  same QuietUninstallString "$(registered QuietUninstallString)" '"C:\Program Files\pumprate\uninstall.exe" /S'
for field in ProductName CompanyName LegalCopyright ProductVersion; do
  check "the installer's $field is the program's" \
    same "$field" "$(version "$setup" "$field")" "$(version "$stage/pumprate.exe" "$field")"
  check "the uninstaller's $field is the program's" \
    same "$field" "$(version "$folder/uninstall.exe" "$field")" "$(version "$stage/pumprate.exe" "$field")"
done
# The names the elevation prompt and Task Manager show.
check "the installer describes itself" same FileDescription "$(version "$setup" FileDescription)" "$product installer"
check "the uninstaller describes itself" \
  same FileDescription "$(version "$folder/uninstall.exe" FileDescription)" "$product uninstaller"

"$wine_run" "C:\\Program Files\\pumprate\\uninstall.exe" /S
check "program folder, Start-menu and Send-to entries removed" gone
check "uninstall entry removed" unregistered
check "the uninstaller's temporary copy removed" uninstaller_copy_gone

[ "$failures" -eq 0 ] || exit 1

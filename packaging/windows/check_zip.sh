#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable zip holds one folder with exactly the two programs and the licence.
#   check_zip.sh ZIP FOLDER
set -euo pipefail
zip="$1"
folder="$2"
expected=$(printf '%s\n' "$folder/" "$folder/LICENSE.txt" "$folder/pumprate.exe" "$folder/pumprate-cli.exe" | sort)
actual=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
if [ "$actual" != "$expected" ]; then
  echo "the zip holds:"; echo "$actual"; echo "expected:"; echo "$expected"
  exit 1
fi
echo "the zip holds $folder/ with pumprate.exe, pumprate-cli.exe and LICENSE.txt"

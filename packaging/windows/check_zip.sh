#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable zip holds one folder with exactly the packaged files, and its LICENSE.txt has
# Windows' line ends.
#   check_zip.sh ZIP FOLDER FILE...
set -euo pipefail
zip="$1"
folder="$2"
shift 2
python3 - "$zip" "$folder" "$@" <<'PYTHON'
import sys, zipfile
path, folder, files = sys.argv[1], sys.argv[2], sys.argv[3:]
archive = zipfile.ZipFile(path)
actual = sorted(archive.namelist())
expected = sorted([folder + "/"] + [f"{folder}/{name}" for name in files])
if actual != expected:
    sys.exit("the zip holds:\n  " + "\n  ".join(actual) + "\nexpected:\n  " + "\n  ".join(expected))
licence = archive.read(f"{folder}/LICENSE.txt")
if not licence or licence.count(b"\n") != licence.count(b"\r\n") or not licence.endswith(b"\r\n"):
    sys.exit("LICENSE.txt in the zip has other line ends than CR LF")
print(f"the zip holds {folder}/ with {', '.join(files)}; LICENSE.txt has CR LF line ends")
PYTHON

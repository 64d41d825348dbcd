#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows program and its packages on Debian with MinGW-w64 and NSIS: pumprate.exe
# (statically linked: it needs only the DLLs every Windows system has), the portable zip and the
# installer, all in build/windows-package/packaging/windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
cmake --preset windows-package
cmake --build --preset windows-package
out=build/windows-package
echo
echo "Windows program and packages:"
ls -l "$out"/packaging/windows/pumprate-*-win64/pumprate.exe \
  "$out"/packaging/windows/pumprate-*-win64.zip "$out"/packaging/windows/pumprate-*-setup.exe

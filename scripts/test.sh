#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test: the release build (-O2), the Windows cross-build under
# Wine (compared with the release build's output), the number-reading fuzzer for a bounded time,
# then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

jobs=$(nproc)

cmake --preset release
cmake --build --preset release
ctest --preset release -j "$jobs"

scripts/test-windows.sh

scripts/fuzz.sh 60

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j "$jobs"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test: the release build (-O2), the number-reading fuzzer for a
# bounded time, then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

scripts/fuzz.sh 60

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUMPRATE_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -LE no-sanitize

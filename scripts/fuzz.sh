#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the number-reading fuzzer (libFuzzer, clang, with ASan and UBSan) for a bounded time.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus
build/fuzz/tests/fuzz/fuzz_number_reading -max_total_time="$seconds" -max_len=512 \
  build/fuzz/corpus tests/fuzz/seeds

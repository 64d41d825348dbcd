#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the fuzzers (libFuzzer, clang, with ASan and UBSan) for a bounded time in all: number
# reading and the catalogue reader, half the time each.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz
cmake --build --preset fuzz
half=$(( (seconds + 1) / 2 ))
mkdir -p build/fuzz/corpus build/fuzz/csv_corpus
build/fuzz/tests/fuzz/fuzz_number_reading -max_total_time="$half" -max_len=512 \
  build/fuzz/corpus tests/fuzz/seeds
build/fuzz/tests/fuzz/fuzz_csv_reader -max_total_time="$(( seconds - half > 1 ? seconds - half : 1 ))" \
  -max_len=4096 build/fuzz/csv_corpus tests/fuzz/csv_seeds

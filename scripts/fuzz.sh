#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the number-reading fuzzer (libFuzzer, clang, with ASan and UBSan) for a bounded time.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUMPRATE_FUZZ=ON \
  -DPUMPRATE_WINDOW=OFF -DPUMPRATE_BENCH=OFF -DBUILD_TESTING=OFF
cmake --build build/fuzz --target fuzz_number_reading
mkdir -p build/fuzz/corpus
build/fuzz/tests/fuzz/fuzz_number_reading -max_total_time="$seconds" -max_len=256 \
  build/fuzz/corpus tests/fuzz/seeds

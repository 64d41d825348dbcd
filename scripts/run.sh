#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPUMPRATE_BENCH=OFF
cmake --build build/run -j "$(nproc)"
exec build/run/app/pumprate

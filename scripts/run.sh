#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset run
cmake --build --preset run
exec build/run/app/pumprate

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release build and runs the benchmarks: the Calculate path and its parts against the
# baselines (each benchmark repeated, medians reported), then the window start against an empty
# Qt window on Xvfb, with the program's own start-up work added to the empty window step by step.
#   scripts/bench.sh [REPETITIONS [BENCHMARK FLAGS...]]     (default 9 repetitions)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
repetitions="${1:-9}"

cmake --preset bench
cmake --build --preset bench --target pumprate_bench pumprate empty_window window_steps

echo "== $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
# Medians of the repetitions, the benchmarks' repetitions taken in random order so that a slow
# spell of this shared machine does not fall on one benchmark alone. Further arguments after the
# repetitions go to the benchmark program (--benchmark_filter=..., --benchmark_out=FILE ...).
build/bench/bench/pumprate_bench --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_counters_tabular=true "${@:2}"
echo

steps=build/bench/bench/window_steps
icon=packaging/icons/pumprate-32.png
bench/window_start.sh -n "$repetitions" build/bench/app/pumprate build/bench/bench/empty_window \
  "+locale=$steps --locale" \
  "+icon=$steps --locale --icon=$icon" \
  "+window font=$steps --locale --icon=$icon --font" \
  "+CJK label=$steps --locale --icon=$icon --font --cjk-label" \
  "+19 controls=$steps --locale --icon=$icon --font --controls" \
  "+scaling=$steps --locale --icon=$icon --font --controls --scaling"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release build and runs the benchmarks: the Calculate path and its parts against the
# baselines (each benchmark repeated, medians reported), the catalogue chart against the rating of
# its rows, the whole pumprate-cli run with --chart against it without, pumprate-cli's processor
# time and peak memory on catalogue files, then the window start on Xvfb against the same window
# written directly on Qt (REPETITIONS rounds, at least 15), then the Windows program's window start
# under Wine against the same window written directly on Win32 (REPETITIONS rounds, at least 31, on
# one processor; the cross-build is in build/windows-bench).
#   scripts/bench.sh [REPETITIONS [BENCHMARK FLAGS...]]     (default 9 repetitions)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
repetitions="${1:-9}"

cmake --preset bench
cmake --build --preset bench --target pumprate_bench chart_bench catalogue_memory pumprate-cli make_catalogue \
  minimal_catalogue pumprate bare_window empty_window window_watch

echo "== $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
# Medians of the repetitions, the benchmarks' repetitions taken in random order so that a slow
# spell of this shared machine does not fall on one benchmark alone. Further arguments after the
# repetitions go to the benchmark program (--benchmark_filter=..., --benchmark_out=FILE ...).
build/bench/bench/pumprate_bench --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_counters_tabular=true "${@:2}"
echo

# The chart of a 10⁵-row catalogue against the rating of its rows, medians the same way.
build/bench/bench/chart_bench --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
echo

# The whole pumprate-cli run with --chart against the same run without it, on 10^6 rows half of
# them below the standard, interleaved, medians of the CPU times.
bench/chart_cli.sh -n "$((repetitions > 11 ? repetitions : 11))" -w build/bench/chart-cli build/bench/cli/pumprate-cli
echo

# pumprate-cli's peak memory: a catalogue of 10^5 rows and one of 10^7, made as they are read.
small=$(build/bench/bench/catalogue_memory 100000 2>/dev/null | sed 's/.*VmHWM:[^0-9]*\([0-9]*\) kB.*/\1/')
large=$(build/bench/bench/catalogue_memory 10000000 2>/dev/null | sed 's/.*VmHWM:[^0-9]*\([0-9]*\) kB.*/\1/')
echo "pumprate-cli peak memory (VmHWM): 10^5 rows ${small} kB, 10^7 rows ${large} kB," \
  "difference $((large - small)) kB (target: within 1024 kB)"
echo

# pumprate-cli -o OUT FILE on a 10^6-row catalogue file against the same job done as plainly as it
# can be, both on one processor, REPETITIONS rounds (at least 11) in turn; then its peak memory
# for 10^5 and 10^7 rows as a process of its own.
bench/catalogue_cpu.py -n "$((repetitions > 11 ? repetitions : 11))" build/bench
echo

bare=build/bench/bench/bare_window
bench/window_start.sh -n "$((repetitions > 15 ? repetitions : 15))" -w build/bench/bench/window_watch \
  build/bench/app/pumprate "$bare" \
  "bare+png-icon=$bare --png-icon=packaging/icons/pumprate-32.png" \
  "bare+fit-first=$bare --fit-labels-first" \
  "empty=build/bench/bench/empty_window"
echo

cmake --preset windows-bench
cmake --build --preset windows-bench
bench/window_start_wine.sh -n "$((repetitions > 31 ? repetitions : 31))" -w build/bench/bench/window_watch \
  build/windows-bench/app/pumprate.exe build/windows-bench/bench/bare_window.exe \
  bare+measure-first=--measure-first bare+application-window=--application-window \
  bare+annotate=--annotate bare+fit-labels-shown=--fit-labels-shown \
  "bare+all-four=--measure-first --application-window --annotate --fit-labels-shown"

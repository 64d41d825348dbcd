#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# pumprate-cli interrupted while it writes -o FILE and --chart CHART (SIGINT, SIGTERM, SIGQUIT): the
# temporary files beside them are removed and both are as they were.
#   interrupted.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
dir=$(mktemp -d)
pipe_dir=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$dir" "$pipe_dir"' EXIT
mkfifo "$pipe_dir/rows"
for signal in INT TERM QUIT; do
  echo old >"$dir/out.csv"
  echo old >"$dir/chart.svg"
  "$program" -o "$dir/out.csv" --chart "$dir/chart.svg" - <"$pipe_dir/rows" 2>/dev/null &
  pid=$!
  # The rows come through a pipe that stays open, so the program waits for more with its
  # temporary file open.
  exec 3>"$pipe_dir/rows"
  awk 'BEGIN { print "Q,H,n"; for (i = 0; i < 20000; i++) print "50,20,2900" }' >&3
  for _ in $(seq 1 200); do
    [ "$(ls -A "$dir" | wc -l)" -eq 4 ] && break
    sleep 0.05
  done
  [ "$(ls -A "$dir" | wc -l)" -eq 4 ] || { echo "FAIL: no temporary files beside the outputs: $(ls -A "$dir")"; exit 1; }
  kill -"$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  exec 3>&-
  [ "$status" -gt 128 ] || { echo "FAIL: SIG$signal: exit status $status"; exit 1; }
  [ "$(cat "$dir/out.csv")" = old ] || { echo "FAIL: SIG$signal changed out.csv"; exit 1; }
  [ "$(cat "$dir/chart.svg")" = old ] || { echo "FAIL: SIG$signal changed chart.svg"; exit 1; }
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "chart.svg out.csv " ] || { echo "FAIL: SIG$signal left $(ls -A "$dir")"; exit 1; }
  echo "ok: SIG$signal leaves out.csv and chart.svg as they were and no temporary file"
done

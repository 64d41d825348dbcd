#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# pumprate-cli interrupted while it writes -o FILE (SIGINT, then SIGTERM): the temporary file
# beside FILE is removed and FILE is as it was.
#   interrupted.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
dir=$(mktemp -d)
pipe_dir=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$dir" "$pipe_dir"' EXIT
mkfifo "$pipe_dir/rows"
for signal in INT TERM; do
  echo old >"$dir/out.csv"
  "$program" -o "$dir/out.csv" - <"$pipe_dir/rows" 2>/dev/null &
  pid=$!
  # The rows come through a pipe that stays open, so the program waits for more with its
  # temporary file open.
  exec 3>"$pipe_dir/rows"
  awk 'BEGIN { print "Q,H,n"; for (i = 0; i < 20000; i++) print "50,20,2900" }' >&3
  for _ in $(seq 1 200); do
    [ "$(ls -A "$dir" | wc -l)" -eq 2 ] && break
    sleep 0.05
  done
  [ "$(ls -A "$dir" | wc -l)" -eq 2 ] || { echo "FAIL: no temporary file beside out.csv: $(ls -A "$dir")"; exit 1; }
  kill -"$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  exec 3>&-
  [ "$status" -gt 128 ] || { echo "FAIL: SIG$signal: exit status $status"; exit 1; }
  [ "$(cat "$dir/out.csv")" = old ] || { echo "FAIL: SIG$signal changed out.csv"; exit 1; }
  [ "$(ls -A "$dir")" = out.csv ] || { echo "FAIL: SIG$signal left $(ls -A "$dir")"; exit 1; }
  echo "ok: SIG$signal leaves out.csv as it was and no temporary file"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program where its output meets a limit, each run under a file-size limit and a timeout
# so that a fault cannot fill the disk or hang the run:
# - standard output appended to the input (pumprate-cli big.csv >> big.csv) is refused, exit 2,
#   the input as it was;
# - the file-size limit reached while -o and --chart are written (SIGXFSZ) ends the program by
#   that signal, the files as they were and no temporary file left;
# - standard output's reader gone (| head -c 100) ends the run with exit 2 and no message, the
#   chart's temporary file removed.
#   bounded_runs.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# 4 MiB at most for any file a run writes (ulimit -f counts 1024-byte blocks).
limit=4096

awk 'BEGIN { print "Q,H,n"; for (i = 0; i < 100000; i++) print "50,20,2900" }' >"$dir/big.csv"
cp "$dir/big.csv" "$dir/big.orig"

status=0
(ulimit -f "$limit"; exec timeout 60 "$program" "$dir/big.csv" >>"$dir/big.csv" 2>"$dir/err") || status=$?
[ "$status" -eq 2 ] || fail "standard output appended to the input: exit status $status"
cmp -s "$dir/big.csv" "$dir/big.orig" || fail "standard output appended to the input changed it"
grep -q 'standard output is the input file' "$dir/err" || fail "message: $(head -c 300 "$dir/err")"
echo "ok: standard output appended to the input is refused"

mkdir "$dir/out"
echo old >"$dir/out/t.csv"
echo old >"$dir/out/c.svg"
status=0
(ulimit -f 64; exec timeout 60 "$program" -o "$dir/out/t.csv" --chart "$dir/out/c.svg" "$dir/big.csv" 2>/dev/null) \
  2>/dev/null || status=$?
[ "$status" -eq $((128 + $(kill -l XFSZ))) ] || fail "the file-size limit: exit status $status, not SIGXFSZ's"
[ "$(cat "$dir/out/t.csv")" = old ] && [ "$(cat "$dir/out/c.svg")" = old ] || fail "the file-size limit changed a file"
[ "$(ls -A "$dir/out" | tr '\n' ' ')" = "c.svg t.csv " ] || fail "the file-size limit left $(ls -A "$dir/out")"
echo "ok: SIGXFSZ leaves the files as they were and no temporary file"

rm -rf "$dir/out"
mkdir "$dir/out"
set +o pipefail
(ulimit -f "$limit"; status=0; timeout 60 "$program" --chart "$dir/out/c.svg" "$dir/big.csv" 2>"$dir/err" || status=$?
  echo "$status" >"$dir/status") |
  head -c 100 >"$dir/head"
set -o pipefail
[ "$(cat "$dir/status")" -eq 2 ] || fail "a broken pipe: exit status $(cat "$dir/status")"
[ ! -s "$dir/err" ] || fail "a broken pipe said: $(head -c 300 "$dir/err")"
[ "$(wc -c <"$dir/head")" -eq 100 ] || fail "the first 100 bytes did not come through"
[ -z "$(ls -A "$dir/out")" ] || fail "a broken pipe left $(ls -A "$dir/out")"
echo "ok: a broken pipe ends the run with exit status 2, quietly, and no temporary file"

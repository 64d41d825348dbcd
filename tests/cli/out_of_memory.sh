#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program running out of memory (a record without end, from /dev/zero, under a limit on
# its address space): exit status 2 with a plain message, and no temporary file left beside the
# outputs. Run in the release build only: AddressSanitizer does not bear ulimit -v.
#   out_of_memory.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
echo old >"$dir/c.svg"
status=0
(ulimit -v 100000; exec timeout 60 "$program" --chart "$dir/c.svg" -o "$dir/t.csv" /dev/zero 2>"$dir/err") || status=$?
[ "$status" -eq 2 ] || fail "exit status $status"
[ "$(cat "$dir/err")" = "pumprate-cli: out of memory" ] || fail "message: $(head -c 300 "$dir/err")"
[ "$(cat "$dir/c.svg")" = old ] || fail "the chart's file changed"
[ "$(ls -A "$dir" | tr '\n' ' ')" = "c.svg err " ] || fail "files left: $(ls -A "$dir")"
echo "ok: out of memory is exit status 2, and no temporary file is left"

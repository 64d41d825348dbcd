#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program running out of memory (a record of 60 MB, within the bounds a record may have,
# under a limit on its address space of 100 MB): exit status 2 with a plain message, and no
# temporary file left beside the outputs. Run in the release build only: AddressSanitizer does not
# bear ulimit -v.
#   out_of_memory.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
echo old >"$dir/c.svg"
cell=$(head -c 30000 /dev/zero | tr '\0' x)
{ echo "Q,H,n"; for _ in $(seq 1 2000); do printf '%s,' "$cell"; done; echo; } >"$dir/in.csv"
status=0
(ulimit -v 100000; exec timeout 60 "$program" --chart "$dir/c.svg" -o "$dir/t.csv" "$dir/in.csv" 2>"$dir/err") || status=$?
[ "$status" -eq 2 ] || fail "exit status $status"
[ "$(cat "$dir/err")" = "pumprate-cli: out of memory" ] || fail "message: $(head -c 300 "$dir/err")"
[ "$(cat "$dir/c.svg")" = old ] || fail "the chart's file changed"
[ "$(ls -A "$dir" | tr '\n' ' ')" = "c.svg err in.csv " ] || fail "files left: $(ls -A "$dir")"
echo "ok: out of memory is exit status 2, and no temporary file is left"

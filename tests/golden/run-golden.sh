#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Calculate command against a golden table.
#   run-golden.sh TABLE DRIVER_COMMAND...
# DRIVER_COMMAND is the driver, or an emulator and its arguments followed by the driver.
# A table line is flow<TAB>head<TAB>speed<TAB>expected output line; lines starting with "#" are
# comments, and a comment "#sep C" sets the decimal separator for the whole table.
set -euo pipefail
table="$1"
shift
separator=$(sed -n 's/^#sep \(.*\)$/\1/p' "$table" | head -n 1)
separator="${separator:-.}"
rows=$(grep -v '^#' "$table")
diff -u --label expected --label actual \
  <(printf '%s\n' "$rows" | cut -f4-) \
  <(printf '%s\n' "$rows" | cut -f1-3 | "$@" --sep "$separator")
echo "$(printf '%s\n' "$rows" | wc -l) rows match"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The one-duty form reads and writes the locale's decimal separator, as the window does: a comma
# under de_DE.UTF-8 (skipped, status 77, where that locale is not made), a full stop under C.
#   locale_duty.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
[ "$(LC_ALL=C.UTF-8 "$program" 12.5 20 2900)" = $'65.9511118717776\t59.8796353949022' ] ||
  { echo "FAIL: under C.UTF-8"; exit 1; }
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || { echo "de_DE.UTF-8 is not made here"; exit 77; }
[ "$(LC_ALL=de_DE.UTF-8 "$program" 12,5 20 2900)" = $'65,9511118717776\t59,8796353949022' ] ||
  { echo "FAIL: under de_DE.UTF-8"; exit 1; }
echo "ok: the locale's separator, both ways"

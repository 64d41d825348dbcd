#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The separator a program reads at start-up follows the user's sDecimal in the registry.
#   locale_at_start.sh WINE_RUN PRINT_LOCALE_SEPARATOR_EXE
# Changes HKCU\Control Panel\International in the test run's prefix and puts "." back at the end;
# tests that read these settings hold the same CTest resource lock (wine_user_locale).
set -euo pipefail
wine_run="$1"
program="$2"
key='HKCU\Control Panel\International'

set_separator() { "$wine_run" reg add "$key" /v sDecimal /t REG_SZ /d "$1" /f >/dev/null; }
trap 'set_separator .' EXIT

failures=0
# check WHAT SETTING EXPECTED: with sDecimal set to SETTING (empty: left as it is), the program
# reads EXPECTED at start-up.
check() {
  local what=$1 setting=$2 expected=$3 actual
  [ -z "$setting" ] || set_separator "$setting"
  actual=$("$wine_run" "$program" | tr -d '\r')
  if [ "$actual" = "$expected" ]; then
    echo "$what: $actual"
  else
    echo "$what: expected $expected, got $actual" >&2
    failures=$((failures + 1))
  fi
}
check 'the prefix as made' '' U+002E
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 check 'a German locale in the calling shell' '' U+002E
check 'sDecimal ","' ',' U+002C
check 'sDecimal U+066B, UTF-16 in the registry' $'\u066B' U+066B
exit $((failures > 0))

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# pumprate-cli.exe as Windows starts it: a Chinese file name and Chinese arguments reach it
# through the wide command line, a GB18030 (code page 936) file is read, output to a pipe or a
# file is UTF-8 bytes and to a console the characters; started with a console of its own, as Explorer starts it for a file
# dropped onto it, it rates the file into NAME.rated.csv beside it, then NAME.rated (2).csv.
# An output file held open without sharing, as Excel holds one, is not replaced: exit status 2.
# A chart (--chart) is written beside a Chinese-named file.
#   cli_under_wine.sh EMULATOR... HOLD_FILE_EXE NEW_CONSOLE_EXE PUMPRATE_CLI_EXE
set -euo pipefail
program="${*: -1}"
new_console="${*: -2:1}"
hold_file="${*: -3:1}"
emulator=("${@:1:$#-3}")
run=("${emulator[@]}" "$program")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/golden_texts.sh"
example=$(golden_texts 50 20 2900)  # the specific speed and the efficiency, a tab between
example_csv=${example//$'\t'/,}

# 型号,流量,扬程,转速 in GB18030, one pump.
printf '\xd0\xcd\xba\xc5,\xc1\xf7\xc1\xbf,\xd1\xef\xb3\xcc,\xd7\xaa\xcb\xd9\r\nIS50,50,20,2900\r\n' >"$dir/泵型录.csv"
expected=$'\xef\xbb\xbf型号,流量,扬程,转速,比转速,国家标准效率(%),错误信息\r\nIS50,50,20,2900,'"$example_csv"$',\r'
windows_dir="Z:${dir//\//\\}"

out=$("${run[@]}" --encoding gb18030 "$windows_dir\\泵型录.csv" 2>"$dir/err")
[ "$out" = "$expected" ] || fail "to a pipe: $(printf '%q' "$out")"
grep -q '^pumprate-cli: 1 row, 1 rated, 0 errors' "$dir/err" || fail "summary: $(cat "$dir/err")"

"${run[@]}" --encoding gb18030 -o "$windows_dir\\结果.csv" "$windows_dir\\泵型录.csv" 2>/dev/null
[ "$(cat "$dir/结果.csv")" = "$expected" ] || fail "to a Chinese file name: $(od -c "$dir/结果.csv" | head)"
[ "$(ls -A "$dir" | wc -l)" -eq 3 ] || fail "files left beside the output: $(ls -A "$dir")"

# The chart beside a Chinese-named file, named by that file's base name, and no table.
out=$("${run[@]}" --encoding gb18030 --no-table --chart "$windows_dir\\泵图.svg" "$windows_dir\\泵型录.csv" 2>/dev/null)
[ -z "$out" ] || fail "--no-table wrote $(printf '%q' "$out")"
xmllint --noout "$dir/泵图.svg" || fail "the chart is no well-formed XML"
grep -q '<title>泵型录.csv：1 台泵' "$dir/泵图.svg" || fail "chart title: $(grep -m1 '<title>' "$dir/泵图.svg")"
grep -q '<g class="pump"><title>IS50' "$dir/泵图.svg" || fail "no titled mark for IS50"
[ "$(ls -A "$dir" | wc -l)" -eq 4 ] || fail "files left beside the chart: $(ls -A "$dir")"

# A console (here a terminal Wine makes one of): the text goes through WriteConsoleW and shows
# the Chinese; the one-duty form does not wait for a key.
shown=$(timeout 60 script -qc "WINEDEBUG=-all LC_ALL=C.UTF-8 wine $(printf '%q' "$program") --decimal . 12000 40 980" \
  /dev/null </dev/null | tr -d '\r') || fail "console: the program did not end ($shown)"
[[ "$shown" == *"410.594681225397"*"超出范围"* ]] || fail "console shows: $shown"

# NUL, a device, is written straight.
"${run[@]}" --encoding gb18030 -o NUL "$windows_dir\\泵型录.csv" 2>/dev/null || fail "-o NUL"

# The one-duty form, and an error message naming a Chinese text.
[ "$("${run[@]}" --decimal . 50 20 2900)" = "$example" ] || fail "one duty"
status=0
err=$("${run[@]}" --decimal . 五十 20 2900 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "a bad text exits $status"
[ "$err" = "'五十' is not a valid floating point value" ] || fail "message: $(printf '%q' "$err")"

# A console of its own, as Explorer gives the program for a dropped file: it waits for a key.
printf 'Q,H,n\r\n50,20,2900\r\n' >"$dir/拖放.csv"
for name in "拖放.rated.csv" "拖放.rated (2).csv"; do
  "${emulator[@]}" "$new_console" "$(winepath -w "$program" 2>/dev/null)" "$windows_dir\\拖放.csv" \
    "$windows_dir\\$name" || fail "dropped file: the program with its own console ($name)"
  [ -f "$dir/$name" ] || fail "dropped file: no $name in $(ls -A "$dir")"
  [ "$(cat "$dir/$name")" = $'\xef\xbb\xbfQ,H,n,比转速,国家标准效率(%),错误信息\r\n50,20,2900,'"$example_csv"$',\r' ] ||
    fail "dropped file: $name holds $(od -c "$dir/$name" | head)"
done

# A dropped file that leaves its decimal separator open: the console asks, and the answer, typed as
# a Chinese input method types it (a full-width digit), gives the rated file.
printf 'Typ;Q;H;n\r\nA;1.100;80;2.900\r\n' >"$dir/问答.csv"
"${emulator[@]}" "$new_console" "$(winepath -w "$program" 2>/dev/null)" "$windows_dir\\问答.csv" \
  "$windows_dir\\问答.rated.csv" "２" || fail "dropped file with a question: the program with its own console"
grep -q '^A;1.100;80;2.900;218,73509258544;' "$dir/问答.rated.csv" ||
  fail "dropped file with a question: 问答.rated.csv holds $(od -c "$dir/问答.rated.csv" | head)"

# Held open as Excel holds a workbook.
echo "kept" >"$dir/held.csv"
"${emulator[@]}" "$hold_file" "$windows_dir\\held.csv" 8 &
holder=$!
for _ in $(seq 1 100); do [ -e "$dir/held.csv.held" ] && break; sleep 0.1; done
[ -e "$dir/held.csv.held" ] || fail "the file was not held open"
status=0
err=$("${run[@]}" --encoding gb18030 -o "$windows_dir\\held.csv" "$windows_dir\\泵型录.csv" 2>&1) || status=$?
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
[ "$status" -eq 2 ] || fail "replacing a held file exits $status: $err"
[[ "$err" == *"cannot replace"*"held.csv: it is open in another program"* ]] || fail "message: $err"
[ "$(cat "$dir/held.csv")" = kept ] || fail "the held file changed"
[ -z "$(ls -A "$dir" | grep -v -e '^held.csv' -e '^泵型录' -e '^结果.csv$' -e '^err$' -e '^拖放' -e '^问答' -e '^泵图.svg$')" ] ||
  fail "files left: $(ls -A "$dir")"

echo "pumprate-cli under Wine: ok"

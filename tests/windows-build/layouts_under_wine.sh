#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Catalogues laid out as pump makers keep them (title rows, units rows, two-row headers, every
# header style and unit, grouping in each dialect, full-width digits, trailing units, missing
# marks, fractions, each encoding), and files that cannot settle a choice: each rated by
# pumprate-cli.exe under Wine and by the Linux build's pumprate-cli, which must give the same
# output bytes, the same messages and the same exit status. The Windows runs all go through one
# batch file: one cmd.exe and one pumprate-cli.exe for each file.
#   layouts_under_wine.sh REFERENCE_CLI EMULATOR... PUMPRATE_CLI_EXE
# A missing REFERENCE_CLI (the release build's cli/pumprate-cli) skips the test (exit 77).
set -euo pipefail
reference="$1"
shift
[[ "$reference" == /* ]] || reference="$PWD/$reference"
program="${*: -1}"
emulator=("${@:1:$#-1}")
if [ ! -x "$reference" ]; then
  echo "no reference program at $reference: build the release preset first" >&2
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$dir/files"

names=()
statuses=()
options=()
# layout NAME STATUS OPTIONS [BYTES]: the file NAME.csv, rated with OPTIONS (words without spaces
# or characters a batch file treats specially), must end with exit status STATUS. Without BYTES the
# file is already written.
layout() {
  [[ "$3" != *[%\"\&\|\<\>^]* ]] || fail "options a batch file would change: $3"
  names+=("$1")
  statuses+=("$2")
  options+=("$3")
  if [ $# -ge 4 ]; then printf '%s' "$4" >"$dir/files/$1.csv"; fi
}

layout title_rows_and_a_blank_row 0 "" \
  $'上海某某泵业有限公司\r\n2026年产品目录\r\n\r\n型号,流量(m3/h),扬程(m),转速(r/min)\r\nA,50,20,2900\r\nB,100,32,2900\r\n'
layout title_row_with_commas_in_a_semicolon_file 0 "" $'Pumpen GmbH, Katalog 2026\n型号;流量;扬程;转速\nA;12,5;20;2900\n'
layout units_row_under_the_header 0 "" $'型号\t流量\t扬程\t转速\t效率\n\tm3/h\tm\tr/min\t%\nA\t50\t20\t2900\t76\n'
layout units_row_in_other_units 0 "" $'型号,流量,扬程,转速\r\n,L/s,ft,rpm\r\nA,10,65,2900\r\n'
layout merged_group_header 0 "" $'型号,最小流量点,,规定点,,转速\n,Q,H,Q,H,n\nA,30,25,50,20,2900\n'
layout header_cells_typed_with_alt_enter 0 "" $'"型号","流量\n(m3/h)","扬程\n(m)","转速\n(r/min)"\r\nA,50,20,2900\r\n'
layout units_without_brackets_and_after_a_slash 0 "" $'型号,流量 Q/(m³/h),扬程m,转速r/min,效率%\nA,50,20,2900,75\n'
layout full_width_brackets_and_min_1 0 "" $'型号,流量（m³/h）,扬程（m）,转速（min⁻¹）\nA,50,20,2900\n'
layout english_names 0 "" $'Model,Capacity,Total head,RPM,Eff.\r\nA,50,20,2900,75\r\n'
layout rated_flow_name 0 "" $'型号,额定流量,总扬程,转速,泵效率\nA,50,20,2900,75\n'
layout flow_in_litres_per_second 0 "" $'型号,流量(L/s),扬程(m),转速\nXBD,10,40,2900\nXBD2,25,60,2900\n'
layout flow_in_cubic_metres_per_second_and_minute 0 "" $'型号,流量(m3/s),扬程,转速\nA,0.0125,20,2900\n'
layout gallons_and_feet 0 "" $'Model,Flow (gpm),Head (ft),Speed (rpm)\r\nA,220,65,3500\r\n'
layout flow_in_both_units 0 "" $'型号,流量(L/s),流量(m3/h),扬程,转速\nA,13.9,50,20,2900\n'
layout three_duty_points_the_rated_one_marked 0 "" $'型号,Q1,H1,Q2(规定点),H2(规定点),Q3,H3,n\nA,30,25,50,20,60,15,2900\n'
layout cells_with_their_column_units 0 "" $'型号,流量(m3/h),扬程(m),转速(r/min),效率(%)\nA,12.5 m3/h,20m,2900r/min,78 %\n'
layout full_width_digits 0 "" $'型号,流量,扬程,转速\nA,５０,２０,２９００\nB,１２．５,20,2900\n'
layout grouped_thousands_in_a_comma_csv 0 "" $'型号,流量,扬程,转速\nA,"1,100",80,980\nB,50,20,"2,900"\n'
layout grouped_thousands_in_a_tab_file 0 "" $'型号\t流量\t扬程\t转速\nA\t1,100\t80.5\t980\nB\t12.5\t20\t2,900\n'
layout german_grouping_and_decimal_comma 0 "" $'Typ;Q;H;n\r\nA;1.100,5;80;980\r\nB;12,5;20;2.900\r\n'
layout space_grouping 0 "" $'Typ;Q;H;n\nA;1 100,5;80;980\nB;12,5;20;2\u00A0900\nC;1\u2009100;80;980\n'
layout missing_measured_marks 0 "" \
  $'型号,流量,扬程,转速,效率\nA,50,20,2900,—\nB,50,20,2900,/\nC,50,20,2900,-\nD,50,20,2900,76\nE,50,20,2900,#N/A\nF,50,20,2900,无\n'
layout measured_as_fractions 0 "" $'型号,流量,扬程,转速,效率\nA,50,20,2900,0.81\nB,50,20,2900,0.7\n'
layout excel_sep_line 0 "" $'sep=;\r\n型号;流量;扬程;转速\r\nA;12,5;20;2900\r\n'
layout all_ascii_gets_a_byte_order_mark 0 "" $'Q,H,n\n50,20,2900\n'
layout no_byte_order_mark_when_asked 0 "--no-bom" $'Q,H,n\n50,20,2900\n'
layout utf8_with_a_byte_order_mark 0 "" $'\xEF\xBB\xBF型号,流量,扬程,转速\r\nA,50,20,2900\r\n'
layout units_given_as_options 0 "--units flow=L/s,head=ft" $'Q,H,n\n10,65,2900\n'
layout explained 0 "--explain" $'公司\n型号;流量(L/s);扬程;转速\nA;12,5;20;2900\n'
# A cell after the read-ahead that breaks the file's grouping is its row's error.
{
  printf '型号\t流量\t扬程\t转速\n'
  for _ in $(seq 120); do printf 'A\t1,100\t80.5\t980\n'; done
  printf 'B\t12,5\t20\t2900\n'
} >"$dir/files/grouping_broken_after_the_read_ahead.csv"
layout grouping_broken_after_the_read_ahead 1 ""

# "Unicode text" as Excel saves it: UTF-16LE with a mark, tab-delimited.
printf '\xFF\xFE' >"$dir/files/unicode_text.csv"
printf '型号\t流量(m3/h)\t扬程(m)\t转速(r/min)\r\nA\t50\t20\t2900\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$dir/files/unicode_text.csv"
layout unicode_text 0 ""
# Code page 936 (型号,流量,扬程,转速), ASCII for its first 64 KiB, then a Chinese model. The
# prefix's ANSI code page is 1252, so it is named on both systems; written to a file with -o too.
{
  printf '\xD0\xCD\xBA\xC5,\xC1\xF7\xC1\xBF,\xD1\xEF\xB3\xCC,\xD7\xAA\xCB\xD9\r\n'
  for _ in $(seq 4000); do printf 'IS50-32-125,50,20,2900\r\n'; done
  printf '\xD6\xD0,50,20,2900\r\n'
} >"$dir/files/gb18030_ascii_for_its_first_64_kib.csv"
layout gb18030_ascii_for_its_first_64_kib 0 "--encoding gb18030"
cp "$dir/files/gb18030_ascii_for_its_first_64_kib.csv" "$dir/files/gb18030_to_a_file.csv"
layout gb18030_to_a_file 0 "--encoding gb18030 -o gb18030_to_a_file.rated.csv"
# Western European text from a supplier, named as Windows-1252.
layout cp1252_named 0 "--encoding cp1252" $'Typ;Förderstrom;Förderhöhe;Drehzahl;Bemerkung\nA;Q;H;n;\nB;12,5;20;2900;M\xFCller K\xFChlung\n'
# Files that cannot settle a choice: refused, naming the option.
layout every_mark_before_three_digits 2 "" $'Typ;Q;H;n\nA;1.100;80;2.900\n'
layout several_duty_points_unmarked 2 "" $'型号,Q1,Q2,Q3,H,n\nA,30,50,60,20,2900\n'
layout unknown_unit 2 "" $'型号,流量(Imp gpm),扬程,转速\nA,30,20,2900\n'

cp -r "$dir/files" "$dir/linux"
cp -r "$dir/files" "$dir/windows"

# The Linux runs.
for i in "${!names[@]}"; do
  name=${names[$i]}
  read -ra words <<<"${options[$i]}"
  status=0
  (cd "$dir/linux" && "$reference" "${words[@]}" "$name.csv" >"$name.out" 2>"$name.err") || status=$?
  echo "$status" >"$dir/linux/$name.status"
done

# The Windows runs, from one batch file in the same folder.
windows_dir="Z:${dir//\//\\}\\windows"
windows_program=$(winepath -w "$program" 2>/dev/null)
{
  printf '@echo off\r\ncd /d "%s"\r\n' "$windows_dir"
  for i in "${!names[@]}"; do
    name=${names[$i]}
    printf '"%s" %s %s.csv >%s.out 2>%s.err\r\n' "$windows_program" "${options[$i]}" "$name" "$name" "$name"
    printf '>%s.status echo %%ERRORLEVEL%%\r\n' "$name"
  done
  printf 'exit /b 0\r\n'
} >"$dir/run.bat"
start=$EPOCHREALTIME
"${emulator[@]}" cmd /c "Z:${dir//\//\\}\\run.bat" || fail "the batch file ended with status $?"
seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", b - a}')

failures=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  linux=$(cat "$dir/linux/$name.status")
  windows=$(tr -d '\r\n ' <"$dir/windows/$name.status")
  rm "$dir/linux/$name.status" "$dir/windows/$name.status"
  if [ "$linux" != "${statuses[$i]}" ]; then
    echo "FAIL: $name: Linux exit status $linux, not ${statuses[$i]}: $(tail -n 1 "$dir/linux/$name.err")" >&2
    failures=$((failures + 1))
  fi
  if [ "$windows" != "$linux" ]; then
    echo "FAIL: $name: exit status $windows under Wine, $linux on Linux: $(tail -n 1 "$dir/windows/$name.err")" >&2
    failures=$((failures + 1))
  fi
  # What each outcome must show, so that two equal failures do not pass.
  # The table goes to standard output, or to the file -o names.
  table="$name.out"
  read -ra words <<<"${options[$i]}"
  for k in "${!words[@]}"; do [ "${words[$k]}" = -o ] && table=${words[$((k + 1))]}; done
  case "$linux" in
    0) [ -s "$dir/linux/$table" ] || { echo "FAIL: $name: no table in $table" >&2; failures=$((failures + 1)); }
       [[ "${options[$i]}" == --explain ]] || grep -q ' 0 errors' "$dir/linux/$name.err" ||
         { echo "FAIL: $name: $(tail -n 1 "$dir/linux/$name.err")" >&2; failures=$((failures + 1)); } ;;
    1) grep -q ' 1 error (first at line ' "$dir/linux/$name.err" ||
         { echo "FAIL: $name: $(tail -n 1 "$dir/linux/$name.err")" >&2; failures=$((failures + 1)); } ;;
    2) [ ! -s "$dir/linux/$name.out" ] && grep -q -- ' --[a-z]' "$dir/linux/$name.err" ||
         { echo "FAIL: $name: a refusal that names no option: $(cat "$dir/linux/$name.err")" >&2; failures=$((failures + 1)); } ;;
  esac
done
# Every file either run wrote, byte for byte.
for file in "$dir/linux"/*; do
  base=$(basename "$file")
  if [ ! -f "$dir/windows/$base" ]; then
    echo "FAIL: $base: not written under Wine" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$file" "$dir/windows/$base"; then
    echo "FAIL: $base differs (Linux, then Wine):" >&2
    diff <(od -An -c "$file") <(od -An -c "$dir/windows/$base") | head -n 20 >&2 || true
    failures=$((failures + 1))
  fi
done
extra=$(cd "$dir/windows" && for f in *; do [ -e "$dir/linux/$f" ] || echo "$f"; done)
[ -z "$extra" ] || { echo "FAIL: written under Wine only: $extra" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "${#names[@]} catalogues: the same bytes, messages and exit status as on Linux; ${seconds} s under Wine"

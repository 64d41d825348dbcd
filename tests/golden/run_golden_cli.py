#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Checks pumprate-cli against a golden table: the table's typed texts become a catalogue (a
# semicolon CSV, every cell quoted, a row number after the three texts), which the program rates
# through standard input; each output row must hold the four cells as given and then the texts
# the table expects (specific speed, efficiency and an empty error, or two empty cells and the
# error message), one output row for every input row.
#   run_golden_cli.py TABLE PROGRAM_COMMAND...
# PROGRAM_COMMAND is pumprate-cli, or an emulator and its arguments followed by it.
import csv
import io
import subprocess
import sys


def unescape(field):
    out, i = [], 0
    while i < len(field):
        if field[i] == "\\" and i + 1 < len(field):
            i += 1
            out.append({"t": "\t", "n": "\n"}.get(field[i], field[i]))
        else:
            out.append(field[i])
        i += 1
    return "".join(out)


def quoted(cell):
    return '"' + cell.replace('"', '""') + '"'


def main():
    table, command = sys.argv[1], sys.argv[2:]
    separator = "."
    rows = []
    with open(table, encoding="utf-8", newline="\n") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if line.startswith("#sep ") and not rows:
                separator = line[len("#sep "):]
            if line.startswith("#") or not line:
                continue
            fields = [unescape(f) for f in line.split("\t")]
            texts, status, results = fields[:3], fields[3], fields[4:]
            expected = results + [""] if status == "OK" else ["", ""] + results
            rows.append((texts + [str(len(rows) + 1)], expected))
    catalogue = "".join(";".join(quoted(c) for c in cells) + "\r\n" for cells, _ in rows)
    run = subprocess.run(command + ["--strict", "--no-header", "--delimiter", ";", "--decimal", separator, "-"],
                         input=catalogue.encode("utf-8"), capture_output=True)
    if run.returncode not in (0, 1):
        sys.exit(f"pumprate-cli exited {run.returncode}: {run.stderr.decode('utf-8', 'replace')}")
    output = list(csv.reader(io.StringIO(run.stdout.decode("utf-8-sig"), newline=""), delimiter=";"))
    failures = 0
    if len(output) != len(rows):
        print(f"{len(rows)} rows in, {len(output)} rows out")
        failures += 1
    for (cells, expected), got in zip(rows, output):
        if got != cells + expected:
            print(f"row {cells[3]}: expected {cells + expected!r}\n        got {got!r}")
            failures += 1
    if failures:
        sys.exit(1)
    print(f"{len(rows)} rows match")


main()

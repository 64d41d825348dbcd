#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a generated pump catalogue with a measured efficiency column, for timing --chart.

    chart_catalogue.py PUMPRATE_CLI ROWS OUT.csv

Duties are spread over the whole flow curve (flows 2 to 10000 m³/h on a logarithmic scale,
heads 8 to 120 m, four speeds), seeded so that the same ROWS give the same file; a duty whose
specific speed has no correction is drawn again. The standard efficiency of each duty is read
from pumprate-cli itself (run on the duties alone), and the measured efficiency is written 0.5 to
6 points from it: below it on every other row, above it on the others, so half the rows fall
below the standard. One row in a thousand has a head that is not a number, and one in a thousand
a flow beyond the curve.
"""
import csv
import os
import random
import subprocess
import sys
import tempfile

HEADER = "型号,流量,扬程,转速,效率"
SPEEDS = ("2900", "1450", "980", "740")


def duty(i):
    flow = "%.1f" % 10 ** random.uniform(0.30103, 4.0)
    head = "%.0f" % random.uniform(8, 120)
    speed = SPEEDS[random.randrange(4)]
    if i % 1000 == 999:
        head = "-"
    elif i % 1000 == 500:
        flow = "12000"
    return "P%d" % i, flow, head, speed


def standards(cli, table, work):
    """The standard efficiency pumprate-cli gives each row, "" where it gives none."""
    plain = os.path.join(work, "duties.csv")
    rated = os.path.join(work, "rated.csv")
    with open(plain, "w", encoding="utf-8", newline="") as f:
        f.write("型号,流量,扬程,转速\n")
        for row in table:
            f.write(",".join(row) + "\n")
    # Exit status 1: some rows are errors, as intended.
    subprocess.run([cli, "-o", rated, plain], check=False, stderr=subprocess.DEVNULL)
    with open(rated, encoding="utf-8-sig", newline="") as f:
        reader = csv.reader(f)
        next(reader)
        return [r[5] if r[5] != "超出范围" else "" for r in reader]


def main():
    cli, rows, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    random.seed(26)
    table = [duty(i) for i in range(rows)]
    with tempfile.TemporaryDirectory() as work:
        found = standards(cli, table, work)
        for attempt in range(20):
            again = [i for i, s in enumerate(found) if not s and table[i][1] != "12000" and table[i][2] != "-"]
            if not again:
                break
            # Each such row drawn again, kept once it has a standard efficiency.
            random.seed(100 + attempt)
            fresh = [duty(i) for i in again]
            for i, row, s in zip(again, fresh, standards(cli, fresh, work)):
                if s:
                    table[i], found[i] = row, s
    random.seed(27)
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write(HEADER + "\n")
        for i, (row, standard) in enumerate(zip(table, found)):
            value = float(standard) if standard else 70.0
            step = random.uniform(0.5, 6.0)
            measured = value - step if i % 2 == 0 else value + step
            f.write(",".join(row) + ",%.1f\n" % measured)

main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""pumprate-cli against the catalogue job done as plainly as it can be, from outside.

Makes a catalogue of ROWS pumps (bench/make_catalogue: model, flow, head, speed, measured
efficiency), then runs `pumprate-cli -o OUT FILE` and `minimal_catalogue -o OUT FILE` each pinned
to one processor with taskset, in turn (A B, then B A, and so on) for RUNS rounds after one
round that is not counted, and prints the medians of their processor time (user + system, the
kernel's own accounting of each finished process), per row and as a ratio (target: at most
1.05). Then pumprate-cli's peak resident memory (the kernel's maximum RSS) for two catalogue
sizes, each the median of three runs (target: within 1 MiB).

  bench/catalogue_cpu.py [-n RUNS] [-c CPU] [--rows ROWS] [--memory-rows SMALL,LARGE] BUILD_DIR

BUILD_DIR is a native build with the benchmarks (build/bench, build/release). The files are made
in a temporary folder inside it and removed at the end.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def run(command, cpu):
    """Runs command pinned to cpu, its output thrown away; returns (cpu seconds, max RSS in KiB)."""
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(["taskset", "-c", str(cpu), *command], stdin=subprocess.DEVNULL,
                                   stdout=null, stderr=null)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"catalogue_cpu: {' '.join(command)} exited with {process.returncode}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def lines_of(path):
    with open(path, "rb") as f:
        return sum(block.count(b"\n") for block in iter(lambda: f.read(1 << 20), b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-n", "--runs", type=int, default=11, help="counted rounds (at least 11)")
    parser.add_argument("-c", "--cpu", type=int, default=max(os.sched_getaffinity(0)),
                        help="the processor both run on (default: the last this process may use)")
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--memory-rows", default="100000,10000000",
                        help="the two catalogue sizes whose peak memory is compared; empty: none")
    parser.add_argument("build_dir")
    args = parser.parse_args()
    if args.runs < 11:
        parser.error("at least 11 runs")
    cli = os.path.join(args.build_dir, "cli", "pumprate-cli")
    minimal = os.path.join(args.build_dir, "bench", "minimal_catalogue")
    make = os.path.join(args.build_dir, "bench", "make_catalogue")
    for program in (cli, minimal, make):
        if not os.access(program, os.X_OK):
            sys.exit(f"catalogue_cpu: {program} is not built")

    work = tempfile.mkdtemp(prefix="catalogue-cpu.", dir=args.build_dir)
    try:
        catalogue = os.path.join(work, "catalogue.csv")
        subprocess.run([make, str(args.rows), catalogue], check=True)
        commands = {
            "pumprate-cli": [cli, "-o", os.path.join(work, "pumprate-cli.csv"), catalogue],
            "minimal": [minimal, "-o", os.path.join(work, "minimal.csv"), catalogue],
        }
        times = {name: [] for name in commands}
        for round_ in range(args.runs + 1):
            order = list(commands) if round_ % 2 == 0 else list(reversed(commands))
            for name in order:
                seconds, _ = run(commands[name], args.cpu)
                if round_ > 0:
                    times[name].append(seconds)
        # Both did the whole job: every row in, every row out.
        for name, command in commands.items():
            if lines_of(command[2]) != args.rows + 1:
                sys.exit(f"catalogue_cpu: {name} wrote {lines_of(command[2])} lines for {args.rows} rows")

        print(f"== catalogue of {args.rows} rows ({os.path.getsize(catalogue)} bytes), "
              f"-o OUT FILE, processor {args.cpu}, {args.runs} rounds in turn; CPU time (user + system)")
        for name, values in times.items():
            median = statistics.median(values)
            print(f"{name:>13}: median {median * 1e3:8.1f} ms, {median / args.rows * 1e9:6.1f} ns a row "
                  f"(min {min(values) * 1e3:.1f}, max {max(values) * 1e3:.1f} ms)")
        ratios = [a / b for a, b in zip(times["pumprate-cli"], times["minimal"])]
        ratio = statistics.median(times["pumprate-cli"]) / statistics.median(times["minimal"])
        print(f"        ratio: {ratio:.3f} of the medians, {statistics.median(ratios):.3f} median of the rounds' "
              f"(range {min(ratios):.3f} to {max(ratios):.3f}); target at most 1.05: "
              f"{'met' if ratio <= 1.05 else 'not met'}")

        if args.memory_rows:
            small, large = (int(rows) for rows in args.memory_rows.split(","))
            peaks = {}
            for rows in (small, large):
                os.remove(catalogue)
                subprocess.run([make, str(rows), catalogue], check=True)
                out = os.path.join(work, "pumprate-cli.csv")
                peaks[rows] = statistics.median(run([cli, "-o", out, catalogue], args.cpu)[1] for _ in range(3))
            difference = peaks[large] - peaks[small]
            print(f"pumprate-cli -o OUT FILE peak memory (max RSS): {small} rows {peaks[small]:.0f} kB, "
                  f"{large} rows {peaks[large]:.0f} kB, difference {difference:.0f} kB; target within 1024 kB: "
                  f"{'met' if difference <= 1024 else 'not met'}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes bench/duty_table.inc, the fixed table of pump duties the benchmarks run over.

The table is committed; run this only to change it:  bench/make_duty_table.py > bench/duty_table.inc
It is deterministic (no randomness, no clock). Rows are texts as a user types them:

- a grid: one flow inside each of the 19 flow-curve segments, times one specific speed inside each
  of the 9 correction bands plus one above 320, the head solved for that ns and rounded to three
  significant digits, at whichever of the four common motor speeds gives the most ordinary head;
- catalogue points of end-suction pumps (standard flow and head series at 2900 and 1450 r/min);
- the edges: flows on every segment bound and just outside the curve, specific speeds just either
  side of every correction bound, speed 0, tiny and huge values, and the same numbers typed in
  other ways (spaces, "+", ".5e2", "50.", exponents).

Every row rates without an error, so each Calculate in the benchmark runs the whole path.
The ns shown in the comments is a double-precision estimate, good enough to name the band.
"""
import math

SPEEDS = (2900, 1450, 980, 740)
FLOW_BOUNDS = (1.5, 5, 15, 25, 50, 80, 100, 200, 300, 400, 500, 600, 700, 800, 1000,
               2000, 3000, 4000, 5000, 11000)
NS_BOUNDS = (0, 18, 30, 45, 75, 90, 110, 120, 210, 320)
# A flow well inside each flow segment, as a catalogue would list it.
SEGMENT_FLOWS = ("3", "10", "20", "40", "63", "90", "150", "250", "350", "450", "550", "650",
                 "750", "900", "1500", "2500", "3500", "4500", "8000")
# A specific speed inside each correction band, and one off the curve above 320.
BAND_NS = (12, 25, 38, 60, 82, 100, 115, 165, 265, 360)


def ns_of(flow, head, speed):
    return 3.65 * speed * math.sqrt(flow / 3600) / head ** 0.75


def head_for(flow, speed, ns):
    return (3.65 * speed * math.sqrt(flow / 3600) / ns) ** (4 / 3)


def sig(x, digits):
    """x as a short decimal text with the given significant digits, no exponent, no trailing 0."""
    text = f"{x:.{digits}g}"
    if "e" in text:
        text = f"{float(text):.{max(0, digits - 1 - int(math.floor(math.log10(abs(x)))))}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def band(ns):
    if ns <= 0 or ns > 320:
        return "off"
    return str(next(i for i in range(1, 10) if ns <= NS_BOUNDS[i]))


def flow_segment(flow):
    if flow < 1.5 or flow > 11000:
        return "off"
    return str(next(i for i in range(1, 20) if flow <= FLOW_BOUNDS[i]))


rows = []


def add(flow, head, speed, note=""):
    q, h, n = (float(t) for t in (flow, head, speed))
    ns = ns_of(q, h, n) if h > 0 else float("nan")
    what = f"flow {flow_segment(q)}, ns {ns:.4g} band {band(ns)}"
    rows.append((flow, head, speed, what + (f"; {note}" if note else "")))


def ordinary_speed(flow, ns):
    """The motor speed whose head for this ns is nearest to 30 m on a log scale."""
    return min(SPEEDS, key=lambda n: abs(math.log(head_for(flow, n, ns) / 30)))


# The grid: every flow segment against every correction band.
for flow in SEGMENT_FLOWS:
    for ns in BAND_NS:
        speed = ordinary_speed(float(flow), ns)
        add(flow, sig(head_for(float(flow), speed, ns), 3), str(speed))

# Catalogue points: standard flows and heads; kept when ns is where such pumps are built.
CATALOGUE_FLOWS = ("1.5", "2", "3.2", "5", "6.3", "8", "12.5", "16", "25", "32", "50", "63", "100",
                   "125", "160", "200", "315", "400", "500", "630", "800", "1000", "1250",
                   "1600", "2000", "3150", "5000", "6300", "10000", "11000")
CATALOGUE_HEADS = ("5", "8", "12.5", "20", "32", "50", "80", "125")
for i, flow in enumerate(CATALOGUE_FLOWS):
    for speed in (2900, 1450):
        kept = [h for h in CATALOGUE_HEADS if 20 <= ns_of(float(flow), float(h), speed) <= 300]
        # Two heads per flow and speed: the lowest and highest that fit, to keep the table short.
        for head in sorted(set(kept[:1] + kept[-1:]), key=float):
            add(flow, head, str(speed), "catalogue")

# Flows on every segment bound (the bound belongs to the segment below) and just above it.
for bound in FLOW_BOUNDS:
    flow = sig(bound, 6)
    speed = ordinary_speed(bound, 150)
    head = sig(head_for(bound, speed, 150), 3)
    add(flow, head, str(speed), "flow on a segment bound")
    if bound != 11000:
        add(sig(bound * 1.000001, 9), head, str(speed), "just above the bound")
# Flows just off the curve, below 1.5 and above 11000, and far off it.
for flow in ("1.4999999", "1", "0.5", "11000.001", "12000", "20000"):
    speed = ordinary_speed(float(flow), 150)
    add(flow, sig(head_for(float(flow), speed, 150), 3), str(speed), "flow off the curve")
add("20000", "600", "2900", "flow off the curve")
add("0", "20", "2900", "flow 0: ns 0")

# Specific speeds just either side of every correction bound (and at the bound, to 7 digits).
for bound in NS_BOUNDS[1:]:
    for factor, note in ((0.9999, "just below"), (1.0001, "just above")):
        flow = "100"
        speed = ordinary_speed(100.0, bound)
        add(flow, sig(head_for(100.0, speed, bound * factor), 7), str(speed),
            f"ns {note} {bound}")
# Specific speeds near 0: slow speed, tiny flow, very high head.
add("50", "20", "1", "ns near 0")
add("1.5", "2000", "740", "ns near 0")
add("2", "80", "2900", "negative efficiency")
add("100", "1000", "2900", "ns band 1")
add("3", "20", "0", "speed 0: ns 0, off the correction")
add("50", "20", "-2900", "negative speed")

# The same duties typed in other ways.
for flow, head, speed in ((" 50", "20 ", " 2900 "), ("+50", "+20", "+2900"), (".5e2", "2e1", "2.9E3"),
                          ("50.", "20.0", "2900.000"), ("5E+1", "200e-1", "29e2"),
                          ("12.5", "20", "2900"), ("1.25e1", "0.2E2", "2900"),
                          ("1E-3", "1e-2", "2900"), ("1e3", "8e1", "9.8e2")):
    add(flow, head, speed, "typed another way")
# Huge and tiny values that still rate.
add("1e100", "1e100", "1e100", "huge values")
add("1e-300", "1e-300", "2900", "tiny values")
add("10000", "0.001", "2900", "very low head")

print("// Pump duties the benchmarks run over: flow (m³/h), head (m), speed (r/min), as typed.")
print("// Made by bench/make_duty_table.py; edit that script, not this table.")
print(f"// {len(rows)} rows.")
width = [max(len(r[i]) for r in rows) + 4 for i in range(3)]
for flow, head, speed, what in rows:
    cells = "".join(f'"{t}",'.ljust(w) for t, w in zip((flow, head, speed), width))
    print(f"{{{cells.rstrip().rstrip(',')}}},  // {what}")

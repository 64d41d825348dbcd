#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes COUNT lines of typed duties (flow<TAB>head<TAB>speed) for the Calculate command's driver.

    make_duties.py SEPARATOR COUNT [SEED]

The same arguments give the same lines. Most duties are pumps of many sizes typed in many number
shapes (signs, spaces, exponents, leading or trailing separators, extreme magnitudes); the rest are
texts that are not numbers and duties whose rating faults, so every path of the command is taken.
A tab, newline or backslash inside a text is written as \\t, \\n or \\\\, as the driver reads it.
"""
import random
import struct
import sys

BAD_TEXTS = ["", " ", "abc", "1e5000", "--5", "+-5", "5 0", "5-", "e5", "E", ".", "-.", "+", "-",
             "1e", "1e+", "INF", "NaN", "-inf", "0x10", "1_000", "1'000", "5%", "$5", "\t5", "5\t",
             "5\n", "\\", "1\\5", "\uff15", "\u0661", "5\u00a0", "\u00a05", "1..5", "1e5.5",
             "1e5e5", " -5", "- 5", "5 e3", "5e 3", "1,000.5", "1.000,5", "\u066b5", "١٫٥"]


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


class Typist:
    def __init__(self, rng, separator):
        self.rng = rng
        self.sep = separator
        self.other = "," if separator == "." else "."

    def digits(self, count):
        return "".join(self.rng.choice("0123456789") for _ in range(count))

    def number(self, value):
        """value typed in one of many shapes, all of which read back as (about) value."""
        r = self.rng
        shape = r.randrange(12)
        if shape == 0:
            text = str(int(round(value)))
        elif shape == 1:
            text = f"{value:.{r.randrange(0, 8)}f}"
        elif shape == 2:
            text = f"{value:.{r.randrange(0, 17)}e}"
        elif shape == 3:
            text = f"{value:.{r.randrange(1, 17)}E}".replace("E+", "E")
        elif shape == 4:
            text = repr(float(value))
        elif shape == 5:
            text = f"{value:.{r.randrange(15, 25)}g}"
        elif shape == 6:  # digits past the 19 an extended number holds
            text = f"{value:.0f}" + "." + self.digits(r.randrange(10, 40))
        elif shape == 7:  # scaled to a fraction with a compensating exponent
            scale = r.randrange(-30, 30)
            text = f"{value * 10.0 ** -scale:.{r.randrange(1, 20)}f}e{scale}"
        elif shape == 8:
            text = f"{value:.3f}".rstrip("0")  # trailing separator when the fraction is zero
        elif shape == 9:
            text = f"{value:.6f}".lstrip("0") if value < 1 else f"{value:.2f}"
        elif shape == 10:
            text = f"{value:.{r.randrange(0, 5)}f}e0"
        else:
            text = f"{value:.15g}"
        text = text.replace(".", self.sep)
        if r.random() < 0.05 and not text.startswith("-"):
            text = "+" + text
        if r.random() < 0.1:
            text = " " * r.randrange(1, 4) + text
        if r.random() < 0.1:
            text = text + " " * r.randrange(1, 4)
        return text

    def wild(self):
        """A text of any kind: extreme magnitudes, zeros of both signs, or no number at all."""
        r = self.rng
        kind = r.randrange(10)
        if kind == 0:
            return r.choice(BAD_TEXTS).replace(",", self.sep) if r.random() < 0.5 else r.choice(BAD_TEXTS)
        if kind == 1:  # the other locale's separator is not a number here
            return self.digits(r.randrange(1, 4)) + self.other + self.digits(r.randrange(1, 4))
        if kind == 2:
            return r.choice(["0", "-0", "+0", "0" + self.sep, self.sep, "-" + self.sep, "0e0", "-0e-5"])
        if kind == 3:  # beyond or below the double range, or near its edges
            return r.choice(["", "-"]) + self.digits(1) + self.sep + self.digits(r.randrange(0, 20)) + \
                "e" + r.choice(["", "-", "+"]) + str(r.randrange(290, 5100))
        if kind == 4:  # any double's bits
            value = r.getrandbits(64)
            f = struct.unpack("<d", value.to_bytes(8, "little"))[0]
            return repr(f).replace(".", self.sep) if f == f and abs(f) != float("inf") else "1e309"
        if kind == 5:
            return self.digits(r.randrange(1, 60))
        if kind == 6:
            return self.sep + self.digits(r.randrange(1, 30)) + "e" + str(r.randrange(-400, 400))
        if kind == 7:  # exponent digits go on past the point where reading stops
            return "1e" + "0" * r.randrange(0, 5) + str(r.randrange(490, 5100))
        if kind == 8:
            return "".join(chr(r.randrange(32, 127)) for _ in range(r.randrange(1, 8)))
        return self.number(r.uniform(-1e4, 1e4))

    def duty(self):
        r = self.rng
        kind = r.random()
        if kind < 0.70:  # a pump, mostly within the curves' ranges, sometimes beyond them
            flow = 10 ** r.uniform(-0.5, 4.3)
            head = 10 ** r.uniform(-0.3, 3.3)
            speed = r.choice([590, 740, 980, 1450, 1480, 2900, 2950, 3500]) if r.random() < 0.5 \
                else 10 ** r.uniform(1.5, 4)
            return [self.number(flow), self.number(head), self.number(speed)]
        if kind < 0.80:  # faults: zero or negative head, negative flow, speeds that overflow
            flow = r.choice(["0", "50", "-50", "1e-300", "2", self.number(r.uniform(0, 100))])
            head = r.choice(["0", "-0", "-20", "1e-400", "20", "1e-320", self.number(r.uniform(-10, 10))])
            speed = r.choice(["0", "-2900", "2900", "1e308", "1.7e308", "1e300", "-1e308"])
            return [flow, head, speed]
        return [self.wild() if r.random() < 0.6 else self.number(r.uniform(0, 3000)) for _ in range(3)]


def main():
    separator, count = sys.argv[1], int(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 20240611
    typist = Typist(random.Random(f"{seed}{separator}"), separator)
    out = sys.stdout
    for _ in range(count):
        out.write("\t".join(escape(t) for t in typist.duty()) + "\n")


if __name__ == "__main__":
    main()

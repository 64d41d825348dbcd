#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Checks the icons a window hands the window manager (its _NET_WM_ICON, as xprop prints it in
# numbers: "xprop -notype -id WINDOW 32c _NET_WM_ICON") against the sizes expected, large icon
# first, and against the .ico the program carries: where the .ico has a true-colour picture of the
# size, the window shows exactly that picture, not another one resized.
#   window_icons.py ICON.ico LARGE SMALL <XPROP_OUTPUT
import struct
import subprocess
import sys


def window_icons(text):
    """(width, height, pixels as 0xAARRGGBB) of each picture in xprop's numbers."""
    values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()] if "=" in text else []
    icons, at = [], 0
    while at + 2 <= len(values):
        width, height = values[at:at + 2]
        icons.append((width, height, values[at + 2:at + 2 + width * height]))
        at += 2 + width * height
    return icons


def ico_sizes(path):
    """The .ico's true-colour pictures: {size: index in the file}."""
    data = open(path, "rb").read()
    sizes = {}
    for index in range(struct.unpack_from("<H", data, 4)[0]):
        width, height, _, _, _, bits = struct.unpack_from("<BBBBHH", data, 6 + 16 * index)
        if width == height and bits == 32:
            sizes[width or 256] = index
    return sizes


def ico_picture(path, size, resampled_to=None):
    """The pixels (0xAARRGGBB) of the .ico's true-colour picture of size, resampled (each pixel
    taken from the nearest) to another size if asked; None if the .ico has no such picture."""
    index = ico_sizes(path).get(size)
    if index is None:
        return None
    to = resampled_to or size
    rgba = subprocess.run(["convert", f"ico:{path}[{index}]", "-sample", f"{to}x{to}!", "-depth", "8", "rgba:-"],
                          check=True, capture_output=True).stdout
    return [(a << 24) | (r << 16) | (g << 8) | b
            for r, g, b, a in zip(rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4])]


def difference(a, b):
    """The mean difference of two pictures' channels, over every pixel."""
    return sum(abs((x >> shift & 255) - (y >> shift & 255)) for x, y in zip(a, b) for shift in (0, 8, 16, 24)) / len(a)


def same_picture(shown, expected):
    """The same alpha everywhere, the same colour wherever a pixel is not wholly transparent."""
    return len(shown) == len(expected) and all(
        s == e or (s >> 24 == e >> 24 == 0) for s, e in zip(shown, expected))


def main():
    ico, sizes = sys.argv[1], [int(size) for size in sys.argv[2:4]]
    icons = window_icons(sys.stdin.read())
    shown = [f"{w} x {h}" for w, h, _ in icons]
    if shown != [f"{size} x {size}" for size in sizes]:
        sys.exit(f"icons {', '.join(shown) or 'none'}, expected {sizes[0]} x {sizes[0]} and {sizes[1]} x {sizes[1]}")
    made = []
    for width, _, pixels in icons:
        expected = ico_picture(ico, width)
        if expected is not None:
            if not same_picture(pixels, expected):
                sys.exit(f"the {width} px icon is not the .ico's {width} px picture")
            made.append(f"{width} px (the .ico's own)")
            continue
        larger = min((size for size in ico_sizes(ico) if size > width), default=None)
        smaller = max((size for size in ico_sizes(ico) if size < width), default=None)
        if larger is not None and smaller is not None and difference(pixels, ico_picture(ico, larger, width)) >= \
                difference(pixels, ico_picture(ico, smaller, width)):
            sys.exit(f"the {width} px icon is nearer to the {smaller} px picture scaled up than to the {larger} px "
                     "one scaled down")
        made.append(f"{width} px (from {larger} px)")
    print(", ".join(made))

if __name__ == "__main__":
    main()

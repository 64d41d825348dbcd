#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Puts into a Windows .ico the 32 x 32, 16-colour picture: the palette image pumprate-32.png
# stored as a 4-bit palette bitmap with its transparency as the icon's mask, beside the
# true-colour pictures the file already holds (an earlier 32 x 32 4-bit picture is replaced).
# Shells that draw in 16 colours take it; today's shells take the true-colour ones. Each LARGE.png
# given goes in as it is, PNG-compressed, as Windows Vista and later read pictures of 256 px
# (replacing a picture of its size and depth).
#   ico_16_colours.py PALETTE.png ICON.ico [LARGE.png...]
import struct
import sys
import zlib

SIZE = 32


def read_palette_png(path):
    """The pixels (palette indices, row by row) and the palette as (red, green, blue, alpha)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    at, compressed, palette, alphas = 8, b"", [], b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (width, height, depth, colour, interlace) != (SIZE, SIZE, 4, 3, 0):
                sys.exit(f"{path}: wanted a {SIZE} x {SIZE} 4-bit palette PNG without interlacing")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, length, 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    if not 1 <= len(palette) <= 16:
        sys.exit(f"{path}: {len(palette)} palette entries, wanted 1 to 16")
    palette = [rgb + (alphas[i] if i < len(alphas) else 255,) for i, rgb in enumerate(palette)]

    # Undo the rows' filters; a 4-bit pixel is less than a byte, so each looks one byte back.
    raw, stride, rows, previous = zlib.decompress(compressed), SIZE // 2, [], bytes(SIZE // 2)
    for y in range(SIZE):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[x] = (line[x] + nearest) & 0xFF
        previous = bytes(line)
        rows.append([(b >> shift) & 0xF for b in line for shift in (4, 0)])
    return rows, palette


def bitmap_image(rows, palette):
    """The icon image: header, 16-entry palette, 4-bit colour rows and 1-bit mask rows, bottom up."""
    # A masked pixel is drawn as the screen AND 1, XOR its colour: its colour must be black.
    colours = b"".join(bytes((0, 0, 0, 0) if a < 128 else (b, g, r, 0)) for r, g, b, a in palette)
    colours += bytes(4 * (16 - len(palette)))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, SIZE * SIZE // 2 + SIZE * 4, 0, 0, 16, 0)
    pixels = mask = b""
    for row in reversed(rows):
        pixels += bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
        bits = 0
        for index in row:
            bits = (bits << 1) | (palette[index][3] < 128)
        mask += bits.to_bytes(SIZE // 8, "big")  # 32 bits: a whole 4-byte row
    return header + colours + pixels + mask


def png_picture(path):
    """(width, height, colours, bit count, image bytes) of a true-colour PNG stored as it is."""
    data = open(path, "rb").read()
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    if data[:8] != b"\x89PNG\r\n\x1a\n" or (depth, colour) != (8, 6) or not width == height <= 256:
        sys.exit(f"{path}: wanted a square 8-bit RGBA PNG of 256 px at most")
    return (width % 256, height % 256, 0, 32, data)


def main():
    png, ico = sys.argv[1:3]
    large = [png_picture(path) for path in sys.argv[3:]]
    data = open(ico, "rb").read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if (reserved, kind) != (0, 1):
        sys.exit(f"{ico}: not an icon file")
    images = []  # (width, height, colours, bit count, image bytes)
    for i in range(count):
        width, height, colours, _, _, bits, size, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        replaced = (width == height == SIZE and bits == 4) or any(
            (width, height, bits) == (picture[0], picture[1], picture[3]) for picture in large)
        if not replaced:
            images.append((width, height, colours, bits, data[offset:offset + size]))
    images.append((SIZE, SIZE, 16, 4, bitmap_image(*read_palette_png(png))))
    images += large
    # Largest first (0 stands for 256), the deepest colours first within a size: a loader that
    # takes the first of two sizes equally near the one asked for (Wine's) then takes the larger
    # and scales it down, as LoadIconWithScaleDown does on Windows.
    images.sort(key=lambda image: (image[0] or 256, image[3]), reverse=True)

    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, colours, bits, image in images:
        out += struct.pack("<BBBBHHII", width, height, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
    out += b"".join(image[4] for image in images)
    open(ico, "wb").write(out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Prints the icon a Windows shortcut (.lnk) names, as "PATH,INDEX" (the shell's own form), or
# nothing when it names none and shows its target's first icon.
#   shortcut_icon.py FILE.lnk
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_ICON_LOCATION, IS_UNICODE = 0x01, 0x02, 0x40, 0x80
# The optional strings, in the order they are stored: name, relative path, working folder,
# arguments, icon location.
STRING_FLAGS = (0x04, 0x08, 0x10, 0x20, HAS_ICON_LOCATION)


def main():
    data = open(sys.argv[1], "rb").read()
    if struct.unpack_from("<I", data)[0] != 0x4C:
        sys.exit(f"{sys.argv[1]}: not a shortcut")
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        at += struct.unpack_from("<I", data, at)[0]
    width = 2 if flags & IS_UNICODE else 1
    for flag in STRING_FLAGS:
        if not flags & flag:
            continue
        count, = struct.unpack_from("<H", data, at)
        text = data[at + 2:at + 2 + count * width]
        at += 2 + count * width
        if flag == HAS_ICON_LOCATION:
            # Some writers count the closing NUL.
            path = text.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            print(f"{path},{icon_index}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Reads a Windows executable's resources as Explorer reads them, with nothing but Python:
#
#   pe_resources.py FILE.exe             prints the version information's strings, one
#                                        "Key=Value" a line, then "icon WxH BITS-bit" for each
#                                        picture of the first icon group
#   pe_resources.py FILE.exe LICENSE     checks the program's: a 16-colour 32 x 32 picture beside
#                                        true-colour ones at every size Windows asks for; a
#                                        product name and versions; a copyright and company that
#                                        agree with the licence's copyright line; a lower-case
#                                        file name; a manifest that runs it as the user
#   pe_resources.py FILE.exe LICENSE PROGRAM.exe DESCRIPTION
#                                        the same checks, and that FILE is PROGRAM's companion:
#                                        the same product name, versions, company, copyright and
#                                        icon, a manifest that differs from PROGRAM's in the
#                                        assembly's name alone, and DESCRIPTION as its own
import re
import struct
import sys

RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 14, 16, 24
# The true-colour sizes: small icons at 100, 125, 150 and 200 % scaling (16, 20, 24, 32 px), large
# ones at the same (32, 40, 48, 64 px), and Explorer's largest view.
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SHARED_STRINGS = ("ProductName", "ProductVersion", "FileVersion", "CompanyName", "LegalCopyright")


class PeFile:
    def __init__(self, path):
        self.data = open(path, "rb").read()
        if self.data[:2] != b"MZ":
            sys.exit(f"{path}: not an executable")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            sys.exit(f"{path}: not a PE file")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)  # PE32+ or PE32
        self.resource_rva = struct.unpack_from("<I", self.data, directories + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", self.data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))
        self.resources = self.offset(self.resource_rva) if self.resource_rva else None

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        sys.exit(f"address {rva:#x} lies in no section")

    def entries(self, directory):
        """(id or name, is a directory, offset) of a resource directory's entries."""
        named, numbered = struct.unpack_from("<12xHH", self.data, directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
            yield name, bool(target & 0x80000000), self.resources + (target & 0x7FFFFFFF)

    def resource(self, kind, ident=None):
        """The data of the first resource of a type (and of a number, if given); None if none."""
        if self.resources is None:
            return None
        for type_id, _, names in self.entries(self.resources):
            if type_id != kind:
                continue
            for name, _, languages in self.entries(names):
                if ident is not None and name != ident:
                    continue
                for _, _, leaf in self.entries(languages):
                    rva, size = struct.unpack_from("<II", self.data, leaf)
                    return self.data[self.offset(rva):self.offset(rva) + size]
        return None


def version_node(block, at):
    """(key, value bytes, child offsets) of one node of a version-information block."""
    length, value_length, is_text = struct.unpack_from("<HHH", block, at)
    key_end = at + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    value_at = (key_end + 2 + 3) & ~3
    value_end = min(value_at + value_length * (2 if is_text else 1), at + length)
    children, child = [], (value_end + 3) & ~3
    while child < at + length:
        children.append(child)
        child = (child + struct.unpack_from("<H", block, child)[0] + 3) & ~3
    return block[at + 6:key_end].decode("utf-16-le"), block[value_at:value_end], children


def version_strings(block):
    """The strings of a VS_VERSIONINFO block's first string table."""
    if not block:
        return {}
    for child in version_node(block, 0)[2]:
        key, _, tables = version_node(block, child)
        if key == "StringFileInfo" and tables:
            strings = {}
            for string in version_node(block, tables[0])[2]:
                name, value, _ = version_node(block, string)
                strings[name] = value.decode("utf-16-le").split("\0")[0]
            return strings
    return {}


def icons(pe):
    group = pe.resource(RT_GROUP_ICON)
    if group is None:
        return []
    count = struct.unpack_from("<HHH", group)[2]
    result = []
    for i in range(count):
        width, height, _, _, _, bits, _, _ = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        result.append((width or 256, height or 256, bits))
    return result


def manifest(pe):
    """The manifest's text, with its assembly's name left out; None if there is none."""
    data = pe.resource(RT_MANIFEST, 1)
    if data is None:
        return None
    return re.sub(r'(<assemblyIdentity type="win32" name=)"[^"]*"', r"\1", data.decode("utf-8"), count=1)


def check_program(pe, licence, program=None, description=None):
    failures = []
    pictures = icons(pe)
    if (32, 32, 4) not in pictures:
        failures.append("no 32 x 32 16-colour (4-bit) icon picture")
    for size in ICON_SIZES:
        if (size, size, 32) not in pictures:
            failures.append(f"no {size} x {size} true-colour icon picture")
    strings = version_strings(pe.resource(RT_VERSION, 1))
    copyright_line = next(line for line in open(licence) if line.startswith("Copyright "))
    copyright_line = copyright_line.strip()
    for key in ("CompanyName", "LegalCopyright", "ProductName", "ProductVersion", "FileVersion"):
        if not strings.get(key):
            failures.append(f"no {key}")
    if not strings.get("LegalCopyright", "").startswith(copyright_line):
        failures.append(f"LegalCopyright {strings.get('LegalCopyright')!r} does not begin with {copyright_line!r}")
    if strings.get("CompanyName") and not copyright_line.endswith(" " + strings["CompanyName"]):
        failures.append(f"CompanyName {strings['CompanyName']!r} is not the holder in {copyright_line!r}")
    if strings.get("OriginalFilename", "").lower() != strings.get("OriginalFilename", "") or \
            not strings.get("OriginalFilename", "").endswith(".exe"):
        failures.append(f"OriginalFilename {strings.get('OriginalFilename')!r} is no lower-case .exe name")
    own_manifest = manifest(pe)
    if own_manifest is None:
        failures.append("no manifest")
    elif 'requestedExecutionLevel level="asInvoker"' not in own_manifest:
        failures.append("the manifest does not run the program as the user who starts it")
    if program is not None:
        program_strings = version_strings(program.resource(RT_VERSION, 1))
        for key in SHARED_STRINGS:
            if strings.get(key) != program_strings.get(key):
                failures.append(f"{key} {strings.get(key)!r}, the program's is {program_strings.get(key)!r}")
        if strings.get("FileDescription") != description:
            failures.append(f"FileDescription {strings.get('FileDescription')!r}, expected {description!r}")
        if pictures != icons(program):
            failures.append("the icon's pictures are not the program's")
        if own_manifest != manifest(program):
            failures.append("the manifest differs from the program's in more than the assembly's name")
    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print("icon pictures:", ", ".join(f"{w}x{h} {b}-bit" for w, h, b in pictures))
    print("version information:", "; ".join(f"{k}={v}" for k, v in sorted(strings.items())))


def main():
    if len(sys.argv) not in (2, 3, 5):
        sys.exit("usage: pe_resources.py FILE.exe [LICENSE [PROGRAM.exe DESCRIPTION]]")
    pe = PeFile(sys.argv[1])
    if len(sys.argv) == 3:
        check_program(pe, sys.argv[2])
        return
    if len(sys.argv) == 5:
        check_program(pe, sys.argv[2], PeFile(sys.argv[3]), sys.argv[4])
        return
    for key, value in version_strings(pe.resource(RT_VERSION, 1)).items():
        print(f"{key}={value}")
    for width, height, bits in icons(pe):
        print(f"icon {width}x{height} {bits}-bit")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the web edition's resource table: the manifest's files as C++ arrays.

There is no PNG decoder in the page, so PNG files are decoded here, at build time, into the
plain picture the page's image reader takes: b"RGBA", width and height (32-bit little-endian),
then 8-bit RGBA rows, top to bottom. Everything else is carried as it is.

usage: embed_resources.py MANIFEST OUTPUT.cpp
"""
import re
import struct
import sys
from pathlib import Path

import png

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def decoded_picture(path):
    width, height, rows, _ = png.Reader(filename=str(path)).asRGBA8()
    data = bytearray(b"RGBA" + struct.pack("<II", width, height))
    for row in rows:
        data += bytes(row)
    return bytes(data)


def main():
    manifest, output = Path(sys.argv[1]), Path(sys.argv[2])
    entries = []
    for number, line in enumerate(manifest.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        found = re.fullmatch(r"([A-Za-z0-9_]+)[ \t]+([0-9]+)[ \t]+(.+)", line)
        if not found:
            sys.exit(f"{manifest}:{number}: cannot read '{line}' (want: TYPE ID FILE)")
        kind, ident, name = found.groups()
        data = (manifest.parent / name).read_bytes()
        if data.startswith(PNG_SIGNATURE):
            data = decoded_picture(manifest.parent / name)
        entries.append((kind, ident, data))

    out = ["// Generated from the resource manifest by embed_resources.py; do not edit.",
           '#include "platform/os/files/resource_table.h"', ""]
    for index, (_, _, data) in enumerate(entries):
        out.append(f"alignas(16) static const unsigned char resource{index}[] = {{")
        for start in range(0, len(data), 32):
            out.append(",".join(str(b) for b in data[start:start + 32]) + ",")
        out.append("};")
    out.append("const EmbeddedResource kEmbeddedResources[] = {")
    for index, (kind, ident, _) in enumerate(entries):
        out.append(f'    {{u"{kind}", {ident}, resource{index}, '
                   f"resource{index} + sizeof resource{index}}},")
    out.append("};")
    out.append(f"const std::size_t kEmbeddedResourceCount = {len(entries)};")
    output.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

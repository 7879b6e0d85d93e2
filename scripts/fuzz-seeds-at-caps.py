#!/usr/bin/env python3
"""Writes seeds as large as each reader of outside files accepts, one folder per fuzz target.

The committed seeds are small, so a fuzzer started from them alone rarely grows an input to the
reader's cap, where a path slower than linear would show. Fuzz into a copy of both:

  scripts/fuzz-seeds-at-caps.py /tmp/seeds build/release/tools/setupdata/setupdata
  build/fuzz/setup/fuzz/fuzz_rtf -max_len=1048576 -timeout=30 /tmp/rtf /tmp/seeds/rtf ...

The setupdata program (from a release build) scrambles the setup data seed.
"""
import os
import struct
import subprocess
import sys
import tempfile

KIB = 1024
MIB = 1024 * KIB
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def repeat_to(unit, size):
    return (unit * (size // len(unit) + 1))[:size]


def cabinet(members):
    """A stored (uncompressed) cabinet of (name, bytes) in one folder."""
    payload, files = bytearray(), bytearray()
    for name, data in members:
        files += struct.pack("<IIHHHH", len(data), len(payload), 0, (44 << 9) | (5 << 5) | 1,
                             12 << 11, 0xA0) + name.encode() + b"\0"
        payload += data
    blocks = bytearray()
    count = 0
    for at in range(0, max(len(payload), 1), 32768):
        chunk = payload[at:at + 32768]
        blocks += struct.pack("<IHH", 0, len(chunk), len(chunk)) + chunk
        count += 1
    files_at = 36 + 8
    data_at = files_at + len(files)
    header = b"MSCF" + struct.pack("<IIIIIBBHHHHH", 0, data_at + len(blocks), 0, files_at, 0, 3, 1,
                                   1, len(members), 0, 0x1234, 0)
    return header + struct.pack("<IHH", data_at, count, 0) + files + blocks


def bmp(width, height):
    row = bytes((x * 7 + 40) & 0xFF for x in range(width * 3))
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def emf_with_records(seed, size):
    """The seed's drawing records repeated until the file is `size` bytes; header counts fixed."""
    records, at = [], 0
    while at < len(seed):
        _, length = struct.unpack_from("<II", seed, at)
        records.append(seed[at:at + length])
        at += length
    header, body, end = records[0], b"".join(records[1:-1]), records[-1]
    copies = max(1, (size - len(header) - len(end)) // len(body))
    out = bytearray(header + body * copies + end)
    struct.pack_into("<II", out, 48, len(out), 2 + copies * (len(records) - 2))
    return bytes(out)


def wmf_with_records(seed, size):
    placeable = seed[:4] == b"\xd7\xcd\xc6\x9a"
    start = 22 if placeable else 0
    header_words = struct.unpack_from("<H", seed, start + 2)[0]
    at = first = start + header_words * 2
    while True:
        words, function = struct.unpack_from("<IH", seed, at)
        if function == 0:
            break
        at += words * 2
    body, end = seed[first:at], seed[at:at + 6]
    copies = max(1, (size - first - len(end)) // len(body))
    out = bytearray(seed[:first] + body * copies + end)
    struct.pack_into("<I", out, start + 6, (len(out) - start) // 2)
    return bytes(out)


def jpeg_with_scans(seed, size):
    """The progressive seed with its last scan repeated: each copy is a scan that adds nothing."""
    last_scan = seed.rindex(b"\xff\xda")
    scan = seed[last_scan:-2]
    copies = max(1, (size - len(seed)) // len(scan))
    return seed[:-2] + scan * copies + b"\xff\xd9"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: fuzz-seeds-at-caps.py <output folder> <setupdata program>")
    out, setupdata = sys.argv[1], sys.argv[2]
    appmanager = os.path.join(SOURCE, "tools/appmanager/fuzz/corpus")
    setup = os.path.join(SOURCE, "setup/fuzz/corpus")

    description = (b"[Vornik]\r\nComponent=Vornik\r\nDescription=Vornik - the snake game\r\n"
                   b"CabFiles=Vornik.cab\r\n")
    write(f"{out}/description_file", "at-cap.ini",
          description + repeat_to(b"; a remark that only makes the file long\r\n",
                                  64 * KIB - len(description)))

    entry = b"[Desktop Entry]\nType=Application\nName=Vornik\nExec=vornik\n"
    icons = [(f"vornik-{size}.png",
              open(os.path.join(SOURCE, f"vornik/resources/icon/vornik-{size}.png"), "rb").read())
             for size in (16, 32, 48)]
    for name, program_bytes in (("large.cab", 60 * MIB), ("medium.cab", 8 * MIB)):
        write(f"{out}/package", name, cabinet([
            ("vornik", repeat_to(b"\x7fELF program bytes ", program_bytes)),
            ("vornik.desktop", entry + repeat_to(b"\n", 60 * KIB))] + icons))

    write(f"{out}/rtf", "runs.rtf",
          b"{\\rtf1 " + repeat_to(b"\\b a\\b0 a ", MIB - 16) + b"}")
    write(f"{out}/rtf", "paragraphs.rtf",
          b"{\\rtf1 " + repeat_to(b"A line of the licence.\\par\n", MIB - 16) + b"}")
    write(f"{out}/rtf", "names.rtf",
          b"{\\rtf1 " + repeat_to(b"%CompanyName% grants %AppName% ", MIB - 16) + b"}")

    ini = b"[General]\r\nRes_file=setup.res\r\n"
    write(f"{out}/ini_text", "at-cap.ini",
          ini + repeat_to(b"[Section]\r\nini_file=Vornik.ini\r\nKey=Value\r\n", 64 * KIB - len(ini)))

    plain = (b"[General]\r\nAppName=Vornik %CompanyName%\r\nCompanyName=%AppName% %AppName%\r\n"
             + repeat_to(b"Remark=a long line of setup data\r\n", 16 * MIB - 200))
    with tempfile.TemporaryDirectory() as scratch:
        text = os.path.join(scratch, "plain.ini")
        with open(text, "wb") as f:
            f.write(plain)
        os.makedirs(f"{out}/setup_data", exist_ok=True)
        subprocess.run([setupdata, "encode", text, f"{out}/setup_data/at-cap.dat"], check=True)

    pictures = f"{out}/side_picture"
    # The first byte picks the extension: 0 jpg, 2 bmp, 4 emf, 5 wmf.
    write(pictures, "large.bmp", b"\x02" + bmp(1600, 1740))
    seed = open(f"{setup}/side_picture/progressive.jpg.bin", "rb").read()[1:]
    write(pictures, "scans.jpg", b"\x00" + jpeg_with_scans(seed, 8 * MIB - 1))
    seed = open(f"{setup}/side_picture/drawing.emf.bin", "rb").read()[1:]
    write(pictures, "records.emf", b"\x04" + emf_with_records(seed, 8 * MIB - 1))
    seed = open(f"{setup}/side_picture/shapes.wmf.bin", "rb").read()[1:]
    write(pictures, "records.wmf", b"\x05" + wmf_with_records(seed, 8 * MIB - 1))


if __name__ == "__main__":
    main()

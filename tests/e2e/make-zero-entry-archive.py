#!/usr/bin/env python3
"""Writes a product archive whose one large file is made of zeros.

Usage: make-zero-entry-archive.py OUTPUT MAIN_PROGRAM MEBIBYTES

The archive holds "Norvane/", "Norvane/Norvane.exe" (the bytes of
MAIN_PROGRAM, stored) and "Norvane/data.bin": MEBIBYTES MiB of zeros,
deflated. The deflated data is one 1 MiB piece of zeros, deflated and fully
flushed (byte-aligned, referring to nothing before it), repeated, then an
empty final block: about 1 KB per MiB, made in a moment however large the
file. The same bytes on every run.
"""

import struct
import sys
import zlib

DOS_TIME = 0            # 00:00:00
DOS_DATE = (1 << 5) | 1  # 1980-01-01
DIRECTORY_ATTRIBUTES = 0x10
EMPTY_FINAL_BLOCK = b"\x03\x00"


def ZeroData(mebibytes):
    piece = bytes(1 << 20)
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    flushed = compressor.compress(piece) + compressor.flush(zlib.Z_FULL_FLUSH)
    crc = 0
    for _ in range(mebibytes):
        crc = zlib.crc32(piece, crc)
    return flushed * mebibytes + EMPTY_FINAL_BLOCK, crc, mebibytes << 20


def Entry(name, method, data, crc, size, attributes=0):
    return {"name": name.encode("ascii"), "method": method, "data": data, "crc": crc,
            "size": size, "attributes": attributes}


def Archive(entries):
    body = bytearray()
    central = bytearray()
    for entry in entries:
        offset = len(body)
        header = (0x04034B50, 20, 0, entry["method"], DOS_TIME, DOS_DATE, entry["crc"],
                  len(entry["data"]), entry["size"], len(entry["name"]), 0)
        body += struct.pack("<IHHHHHIIIHH", *header) + entry["name"] + entry["data"]
        record = (0x02014B50, 20, 20, 0, entry["method"], DOS_TIME, DOS_DATE, entry["crc"],
                  len(entry["data"]), entry["size"], len(entry["name"]), 0, 0, 0, 0,
                  entry["attributes"], offset)
        central += struct.pack("<IHHHHHHIIIHHHHHII", *record) + entry["name"]
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central),
                      len(body), 0)
    return bytes(body + central + end)


def main(arguments):
    if len(arguments) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    output, mainProgram, mebibytes = arguments[0], arguments[1], int(arguments[2])
    with open(mainProgram, "rb") as program:
        programBytes = program.read()
    data, crc, size = ZeroData(mebibytes)
    entries = [
        Entry("Norvane/", 0, b"", 0, 0, DIRECTORY_ATTRIBUTES),
        Entry("Norvane/Norvane.exe", 0, programBytes, zlib.crc32(programBytes), len(programBytes)),
        Entry("Norvane/data.bin", 8, data, crc, size),
    ]
    with open(output, "wb") as archive:
        archive.write(Archive(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

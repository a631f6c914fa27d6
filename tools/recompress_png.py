#!/usr/bin/env python3
"""recompress_png.py IN.png OUT.png

Writes the same PNG with its image data deflated at zlib's level 9: the
program's own encoder stores the data uncompressed (it needs no library),
which the web page's icons need not carry over the network. The pixels,
and every chunk but the image data, stay as they are."""
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        print("%s: not a PNG" % sys.argv[1], file=sys.stderr)
        return 1
    parts = list(chunks(data))
    pixels = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    out = [data[:8]]
    for kind, body in parts:
        if kind == b"IDAT":
            if pixels is not None:
                out.append(chunk(b"IDAT", zlib.compress(pixels, 9)))
                pixels = None
        else:
            out.append(chunk(kind, body))
    with open(sys.argv[2], "wb") as target:
        target.write(b"".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())

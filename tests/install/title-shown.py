#!/usr/bin/env python3
"""Reads the screen that Xvfb keeps as an XWD file and tells whether it shows the title: a sky over most of the
top third and a drawn picture (many colours), not an empty, black or one-coloured window."""

import struct
import sys


def pixels(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    colours = fields[19]
    if depth != 24 or bits_per_pixel not in (24, 32):
        sys.exit(f"unexpected screen format: depth {depth}, {bits_per_pixel} bits a pixel")
    size = bits_per_pixel // 8
    start = header_size + colours * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line : start + y * bytes_per_line + width * size]
        values = [int.from_bytes(line[x : x + size], "little" if byte_order == 0 else "big") for x in range(0, len(line), size)]
        rows.append([((v >> 16) & 255, (v >> 8) & 255, v & 255) for v in values])
    return width, height, rows


def main():
    width, height, rows = pixels(sys.argv[1])
    top = [p for row in rows[: height // 3] for p in row]
    sky = sum(1 for r, g, b in top if b > 180 and b > r + 20)
    distinct = len({p for row in rows[::4] for p in row[::4]})
    print(f"{width}x{height}: sky {100 * sky // len(top)}% of the top third, {distinct} colours")
    if sky < len(top) // 2 or distinct < 1000:
        sys.exit(1)


main()

#!/usr/bin/env python3
"""Draws the program's icon, glem.png: a peg entering a part with a chamfered hole, 64 x 64 pixels.

Run from this folder after changing the drawing; the PNG is kept in the repository.
"""
import struct
import zlib

SIZE = 64
TRANSPARENT = (0, 0, 0, 0)
PART = (150, 150, 160, 255)
PART_EDGE = (70, 70, 80, 255)
PEG = (40, 110, 200, 255)
PEG_EDGE = (20, 50, 110, 255)
CONTACT = (220, 30, 30, 255)


def inside_part(x, y):
    """The part fills the lower half, minus a hole 24 wide with a 45-degree chamfer 6 deep."""
    if y < 34:
        return False
    half = 12 + max(0, 40 - y)  # the chamfer widens the hole by one pixel per row above y = 40
    return abs(x + 0.5 - 32) >= half


def inside_peg(x, y):
    """A peg 20 wide, its lower end 8 pixels into the hole."""
    return 22 <= x < 42 and 2 <= y < 42


def pixel(x, y):
    if inside_peg(x, y):
        edge = not (inside_peg(x - 1, y) and inside_peg(x + 1, y) and inside_peg(x, y - 1) and inside_peg(x, y + 1))
        if edge and y == 41 and x in (22, 41):
            return CONTACT
        return PEG_EDGE if edge else PEG
    if inside_part(x, y):
        edge = not (inside_part(x - 1, y) and inside_part(x + 1, y) and inside_part(x, y - 1))
        return PART_EDGE if edge else PART
    return TRANSPARENT


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\x00" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open("glem.png", "wb") as f:
    f.write(png)

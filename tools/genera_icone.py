#!/usr/bin/env python3
"""Writes the toolbar pictures of the menu "AnuloCAD 2014" (assets/Support/Icona_NN.bmp):
16x16, 24-bit BMP, a ring in a colour of its own on a light ground."""
import math
import struct
import sys
from pathlib import Path

COLOURS = {1: (30, 110, 200), 2: (220, 150, 20), 3: (40, 160, 70), 4: (150, 80, 170),
           5: (200, 50, 50), 7: (20, 140, 150), 8: (190, 40, 40), 9: (100, 100, 100),
           10: (60, 60, 180), 11: (170, 120, 40)}


def bmp(colour, size=16):
    rows = []
    for y in range(size - 1, -1, -1):  # BMP rows run bottom-up
        row = b""
        for x in range(size):
            r = math.hypot(x - 7.5, y - 7.5)
            b, g, rr = (colour[2], colour[1], colour[0]) if 3.5 <= r <= 6.5 else (240, 240, 240)
            row += bytes((b, g, rr))
        rows.append(row + b"\0" * ((4 - len(row) % 4) % 4))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def main(folder):
    for n, colour in COLOURS.items():
        (Path(folder) / f"Icona_{n:02d}.bmp").write_bytes(bmp(colour))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/Support")

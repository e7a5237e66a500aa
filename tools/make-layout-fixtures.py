#!/usr/bin/env python3
"""Writes the small pictures that the layout tests and the render-layout
examples draw (tests/fixtures/layout/). Standard library only; run from anywhere:

    python3 tools/make-layout-fixtures.py

Every picture has known pixels, so screenshots can be checked at known places.
The layout files and res.xml beside them are written by hand.
"""

import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "layout")

RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
WHITE = (255, 255, 255, 255)


def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    """pixels: rows of (r, g, b, a) tuples; written as 8-bit RGBA."""
    height, width = len(pixels), len(pixels[0])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in pixels)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def solid(colour, size=4):
    return [[colour] * size for _ in range(size)]


def quadrants():
    """4 x 4: red top-left, green top-right, blue bottom-left, white bottom-right."""
    top = [RED, RED, GREEN, GREEN]
    bottom = [BLUE, BLUE, WHITE, WHITE]
    return [top, top, bottom, bottom]


PICTURES = {
    "white.png": solid(WHITE),
    "quadrants.png": quadrants(),
    # Red at half coverage, for blending with and without premultiplied alpha.
    "halfred.png": solid((255, 0, 0, 128)),
}


def main():
    os.makedirs(FIXTURES, exist_ok=True)
    for name, pixels in PICTURES.items():
        with open(os.path.join(FIXTURES, name), "wb") as f:
            f.write(png(pixels))


if __name__ == "__main__":
    main()

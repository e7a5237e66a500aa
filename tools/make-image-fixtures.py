#!/usr/bin/env python3
"""Writes the small PNG, JPEG and DDS pictures that the image decoder tests
read (tests/fixtures/images/) and that seed the decoders' fuzz corpora
(tests/fuzz/corpus/png, jpeg, dds). Standard library only; run from anywhere:

    python3 tools/make-image-fixtures.py

Every picture has known pixels, so the tests can check what comes out.
"""

import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "images")
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")

# The 3 x 2 RGBA picture most fixtures show: red, green, blue / white, half-transparent grey, clear.
RGBA_3X2 = [
    [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)],
    [(255, 255, 255, 255), (128, 128, 128, 128), (0, 0, 0, 0)],
]


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- PNG -------------------------------------------------------------------

def png_chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, colour_type, bit_depth, rows, extra_chunks=b"", interlaced=False):
    """rows: list of rows of raw sample bytes (already packed for the bit depth)."""
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 1 if interlaced else 0)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra_chunks +
            png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def rgba_rows(pixels):
    return [[c for pixel in row for c in pixel] for row in pixels]


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def adam7_rows(pixels):
    """The rows of the seven interlace passes, in file order, for RGBA pixels."""
    height, width = len(pixels), len(pixels[0])
    rows = []
    for x0, y0, dx, dy in ADAM7:
        for y in range(y0, height, dy):
            row = [c for x in range(x0, width, dx) for c in pixels[y][x]]
            if row:
                rows.append(row)
    return rows


def make_pngs():
    good = {}
    good["rgba_3x2.png"] = png(3, 2, 6, 8, rgba_rows(RGBA_3X2))
    good["rgb_3x2.png"] = png(3, 2, 2, 8, [[c for p in row for c in p[:3]] for row in RGBA_3X2])
    good["gray_2x2.png"] = png(2, 2, 0, 8, [[0, 255], [64, 128]])
    good["gray16_2x1.png"] = png(2, 1, 0, 16, [[0xFF, 0xFF, 0x80, 0x00]])
    good["gray_alpha_2x1.png"] = png(2, 1, 4, 8, [[200, 255, 100, 0]])
    # 2-bit palette of four entries, the last one transparent.
    palette = png_chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9]))
    transparency = png_chunk(b"tRNS", bytes([255, 255, 255, 0]))
    good["palette2_4x1.png"] = png(4, 1, 3, 2, [[0b00011011]], palette + transparency)
    # 5 x 5 with distinct pixels, so every interlace pass carries some.
    grid = [[(x * 50, y * 50, 255 - x * 40, 255) for x in range(5)] for y in range(5)]
    good["interlaced_5x5.png"] = png(5, 5, 6, 8, adam7_rows(grid), interlaced=True)

    bad = {}
    rgba = good["rgba_3x2.png"]
    bad["truncated.png"] = rgba[: len(rgba) - 20]
    bad["bad_magic.png"] = b"\x89PNX" + rgba[4:]
    bad["header_only.png"] = rgba[:33]
    # An IHDR that promises 100000 x 100000 pixels over a few bytes of data.
    bad["huge.png"] = png(100000, 100000, 6, 8, [[0, 0, 0, 0]])
    broken = bytearray(rgba)
    broken[29] ^= 0xFF  # inside the IHDR CRC
    bad["bad_crc.png"] = bytes(broken)
    return good, bad


# ---- JPEG ------------------------------------------------------------------
# A baseline encoder for pictures made of flat 8 x 8 blocks: with a quantiser
# of all ones a flat block has only its DC coefficient (8 x (value - 128)),
# so every AC run is a single end-of-block code.

DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]  # the standard luminance DC table
DC_VALUES = list(range(12))
AC_BITS = [1] + [0] * 15  # one code: end of block
AC_VALUES = [0x00]


def huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.accumulator = 0
        self.count = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.accumulator = (self.accumulator << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.accumulator)
                if self.accumulator == 0xFF:
                    self.out.append(0)
                self.accumulator = 0
                self.count = 0

    def finish(self):
        while self.count:
            self.put(1, 1)
        return bytes(self.out)


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def to_ycbcr(r, g, b):
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = -0.168736 * r - 0.331264 * g + 0.5 * b + 128
    cr = 0.5 * r - 0.418688 * g - 0.081312 * b + 128
    return [max(0, min(255, int(round(v)))) for v in (y, cb, cr)]


def jpeg(blocks):
    """blocks: rows of block values, each a tuple of per-component sample values (1 or 3)."""
    components = len(blocks[0][0])
    height, width = len(blocks) * 8, len(blocks[0]) * 8
    dc, ac = huffman_codes(DC_BITS, DC_VALUES), huffman_codes(AC_BITS, AC_VALUES)
    writer, predictions = BitWriter(), [0] * components
    for block_row in blocks:
        for block in block_row:
            for c in range(components):
                coefficient = 8 * (block[c] - 128)
                diff = coefficient - predictions[c]
                predictions[c] = coefficient
                category = abs(diff).bit_length()
                writer.put(*dc[category])
                if category:
                    writer.put(diff if diff > 0 else diff + (1 << category) - 1, category)
                writer.put(*ac[0x00])
    frame = struct.pack(">BHHB", 8, height, width, components)
    frame += b"".join(bytes([c + 1, 0x11, 0]) for c in range(components))
    scan = bytes([components]) + b"".join(bytes([c + 1, 0x00]) for c in range(components)) + bytes([0, 63, 0])
    return (b"\xff\xd8" + segment(0xDB, bytes([0]) + bytes([1] * 64)) + segment(0xC0, frame) +
            segment(0xC4, bytes([0x00] + DC_BITS + DC_VALUES)) +
            segment(0xC4, bytes([0x10] + AC_BITS + AC_VALUES)) + segment(0xDA, scan) +
            writer.finish() + b"\xff\xd9")


def make_jpegs():
    good = {}
    # 16 x 8: a red block and a blue block.
    good["rgb_16x8.jpg"] = jpeg([[to_ycbcr(255, 0, 0), to_ycbcr(0, 0, 255)]])
    # 8 x 16: white over grey.
    good["rgb_8x16.jpg"] = jpeg([[to_ycbcr(255, 255, 255)], [to_ycbcr(128, 128, 128)]])

    bad = {}
    rgb = good["rgb_16x8.jpg"]
    bad["gray_8x8.jpg"] = jpeg([[(200,)]])
    bad["truncated.jpg"] = rgb[: len(rgb) - 6]
    bad["bad_magic.jpg"] = b"\xff\xd7" + rgb[2:]
    bad["header_only.jpg"] = rgb[:20]
    # A frame header that promises 60000 x 60000 pixels.
    bad["huge.jpg"] = rgb.replace(struct.pack(">BHH", 8, 8, 16), struct.pack(">BHH", 8, 60000, 60000), 1)
    return good, bad


# ---- DDS -------------------------------------------------------------------

FLAGS_REQUIRED = 0x1007
FLAG_PITCH = 0x8
FLAG_LINEAR_SIZE = 0x80000
FORMAT_ALPHA_PIXELS = 0x1
FORMAT_FOURCC = 0x4
FORMAT_RGB = 0x40


def dds(width, height, data, four_cc=b"\0\0\0\0", format_flags=FORMAT_FOURCC, bit_count=0,
        masks=(0, 0, 0, 0), flags=FLAGS_REQUIRED, pitch_or_size=0):
    header = struct.pack("<4sIIIIIII44x", b"DDS ", 124, flags, height, width, pitch_or_size, 0, 1)
    header += struct.pack("<II4sIIIII", 32, format_flags, four_cc, bit_count, *masks)
    header += struct.pack("<5I", 0x1000, 0, 0, 0, 0)
    return header + data


def rgb565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)


def colour_block(c0, c1, indices):
    """indices: 16 two-bit palette indices in row order."""
    packed = 0
    for i, index in enumerate(indices):
        packed |= index << (2 * i)
    return struct.pack("<HHI", c0, c1, packed)


RED, BLUE = rgb565(255, 0, 0), rgb565(0, 0, 255)
# Rows: all colour 0, all colour 1, all the 2/3-1/3 mix, all the fourth entry.
ROW_PATTERN = [0] * 4 + [1] * 4 + [2] * 4 + [3] * 4


def make_dds():
    good = {}
    four_colour = colour_block(RED, BLUE, ROW_PATTERN)  # RED > BLUE: four-colour mode
    three_colour = colour_block(BLUE, RED, ROW_PATTERN)  # BLUE < RED: three-colour mode
    good["dxt1_4x4.dds"] = dds(4, 4, four_colour, b"DXT1")
    good["dxt1_alpha_4x4.dds"] = dds(4, 4, three_colour, b"DXT1", FORMAT_FOURCC | FORMAT_ALPHA_PIXELS)
    good["dxt1_linear_size_4x4.dds"] = dds(4, 4, four_colour, b"DXT1",
                                           flags=FLAGS_REQUIRED | FLAG_LINEAR_SIZE, pitch_or_size=8)
    # Explicit alpha: the nibbles count 0..15 in row order.
    dxt3_alpha = bytes((2 * i) | ((2 * i + 1) << 4) for i in range(8))
    good["dxt3_4x4.dds"] = dds(4, 4, dxt3_alpha + four_colour, b"DXT3")
    # Interpolated alpha 255..0 in eight steps; row r takes the indices 2r and 2r + 1 alternately.
    indices = [0, 1, 2, 3, 4, 5, 6, 7] * 2
    packed = sum(index << (3 * i) for i, index in enumerate(indices))
    dxt5_alpha = bytes([255, 0]) + packed.to_bytes(6, "little")
    good["dxt5_8x4.dds"] = dds(8, 4, (dxt5_alpha + four_colour) * 2, b"DXT5")
    # A 6 x 6 picture stored as 2 x 2 blocks of one colour each.
    blocks = b"".join(colour_block(c, 0, [0] * 16) for c in (RED, BLUE, rgb565(0, 255, 0), rgb565(255, 255, 255)))
    good["dxt1_6x6.dds"] = dds(6, 6, blocks, b"DXT1")
    # Uncompressed, rows padded to whole 32-bit words.
    rgb_rows = bytes([255, 0, 0, 0, 255, 0, 0, 0]) + bytes([0, 0, 255, 9, 9, 9, 0, 0])
    good["rgb24_2x2.dds"] = dds(2, 2, rgb_rows, format_flags=FORMAT_RGB, bit_count=24,
                                masks=(0xFF, 0xFF00, 0xFF0000, 0), flags=FLAGS_REQUIRED | FLAG_PITCH,
                                pitch_or_size=8)
    good["rgba32_2x1.dds"] = dds(2, 1, bytes([10, 20, 30, 40, 50, 60, 70, 80]),
                                 format_flags=FORMAT_RGB | FORMAT_ALPHA_PIXELS, bit_count=32,
                                 masks=(0xFF, 0xFF00, 0xFF0000, 0xFF000000))

    bad = {}
    bad["truncated.dds"] = good["dxt5_8x4.dds"][:-5]
    bad["header_only.dds"] = good["dxt1_4x4.dds"][:60]
    bad["huge.dds"] = dds(100000, 100000, four_colour, b"DXT1")
    bad["unknown_fourcc.dds"] = dds(4, 4, four_colour, b"ATI2")
    return good, bad


def main():
    for kind, make in (("png", make_pngs), ("jpeg", make_jpegs), ("dds", make_dds)):
        good, bad = make()
        for name, data in {**good, **bad}.items():
            write(FIXTURES, name, data)
            write(os.path.join(CORPUS, kind), name, data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws docs/art-cards.png: all 52 cards, the lucky card, a blank, the back and the compact
card, put together from the card textures in res/ the way the card renderer puts them
together (the white card, the corner rank tinted in the suit colour, the corner suit, the
large numeral tinted or the picture, and the faded copies turned round at the bottom right).
A preview for reviewing the art without the game. Needs rsvg-convert. Run from anywhere:

    python3 tools/art/make-card-sheet.py [--scale S] [--out FILE.png]
"""

import argparse
import base64
import os
import struct

from artlib import INK, ROOT, RES, SUITS, rasterise_text

RANK_LETTER = "x1234567890jqkal"
TINT = {"black": (0, 0, 0), "red": (155, 30, 30), "black_faded": (77, 77, 77), "red_faded": (185, 98, 98)}
GAP = 14


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def image(name, x, y, w=None, h=None, extra=""):
    path = os.path.join(RES, name + ".png")
    pw, ph = png_size(path)
    w = pw / 2 if w is None else w
    h = ph / 2 if h is None else h
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return (f'<image x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" preserveAspectRatio="none" '
            f'xlink:href="data:image/png;base64,{data}" {extra}/>')


def centred(name, cx, cy, extra=""):
    pw, ph = png_size(os.path.join(RES, name + ".png"))
    return image(name, cx - pw / 4, cy - ph / 4, extra=extra)


def card(suit_index, rank):
    """One card in card units (211 x 303), as the renderer draws it."""
    if rank == 0:
        return image("card_back", 0, 0, 211, 303)
    suit_name = (SUITS + ["lucky"])[suit_index]
    red = suit_index in (2, 3)
    letter = "lil" + RANK_LETTER[rank]
    top_tint = f'filter="url(#{"red" if red else "black"})"'
    low_tint = f'filter="url(#{"red_faded" if red else "black_faded"})"'
    parts = [image("card_white", 0, 0, 211, 303),
             centred(letter, 30, 30, top_tint), centred("lil" + suit_name, 30, 62),
             f'<g transform="rotate(180 181 263)">{centred(letter, 181, 263, low_tint)}</g>',
             f'<g transform="rotate(180 181 231)" opacity="0.59">{centred("lil" + suit_name, 181, 231)}</g>']
    if rank <= 10:
        parts.append(image("big" + RANK_LETTER[rank], 47, 65, 117, 173, top_tint))
    else:
        parts.append(image(f"{RANK_LETTER[rank]}_{suit_name}", 47, 65, 117, 173))
    return "".join(parts)


def sheet(scale):
    cw, ch = 211 * scale, 303 * scale
    cells = []
    for row, suit_index in enumerate(range(4)):
        for col, rank in enumerate(range(2, 15)):
            cells.append((col, row, suit_index, rank, ""))
    extras = [(4, 15, "lucky card"), (0, 0, "blank / back"), (None, None, "compact card")]
    for i, (suit_index, rank, label) in enumerate(extras):
        cells.append((i, 4, suit_index, rank, label))
    parts = []
    for col, row, suit_index, rank, label in cells:
        x, y = GAP + col * (cw + GAP), GAP + row * (ch + GAP + (0 if row < 4 else 0))
        inner = image("card_mini_blank", 0, 0, 211, 303) if suit_index is None else card(suit_index, rank)
        parts.append(f'<g transform="translate({x:.1f} {y:.1f}) scale({scale})">{inner}</g>')
        if label:
            parts.append(f'<text x="{x + cw / 2:.1f}" y="{y + ch + 12:.1f}" text-anchor="middle" '
                         f'style="font: 11px \'DejaVu Sans\'; fill: #F6F0DC">{label}</text>')
    width = GAP + 13 * (cw + GAP)
    height = GAP + 5 * (ch + GAP) + 10
    filters = "".join(
        f'<filter id="{name}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
        f'values="{r / 255:.3f} 0 0 0 0 0 {g / 255:.3f} 0 0 0 0 0 {b / 255:.3f} 0 0 0 0 0 1 0"/></filter>'
        for name, (r, g, b) in TINT.items())
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width:.0f}" height="{height:.0f}"><defs>{filters}</defs>'
            f'<rect width="100%" height="100%" fill="#0F7247"/>{"".join(parts)}</svg>')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", type=float, default=0.6)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "art-cards.png"))
    args = parser.parse_args()
    rasterise_text(sheet(args.scale), args.out)
    print(f"make-card-sheet: wrote {os.path.relpath(args.out, ROOT)}")


if __name__ == "__main__":
    main()

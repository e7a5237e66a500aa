#!/usr/bin/env python3
"""Draws docs/art-cards.png: all 52 cards, the lucky card, a blank, the back and the compact
card, put together from the card textures in res/ the way the card renderer puts them
together (tools/art/cardart.py). A preview for reviewing the art without the game. Needs rsvg-convert. Run from anywhere:

    python3 tools/art/make-card-sheet.py [--scale S] [--four-colour] [--out FILE.png]

With --four-colour it shows the four-colour cards (docs/art-cards-4c.png).
"""

import argparse
import os

from artlib import ROOT, rasterise_text
from cardart import card, image, tint_filters

GAP = 14


def sheet(scale, four_colour):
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
        inner = image("card_mini_blank", 0, 0, 211, 303) if suit_index is None else card(suit_index, rank, four_colour)
        parts.append(f'<g transform="translate({x:.1f} {y:.1f}) scale({scale})">{inner}</g>')
        if label:
            parts.append(f'<text x="{x + cw / 2:.1f}" y="{y + ch + 12:.1f}" text-anchor="middle" '
                         f'style="font: 11px \'DejaVu Sans\'; fill: #F6F0DC">{label}</text>')
    width = GAP + 13 * (cw + GAP)
    height = GAP + 5 * (ch + GAP) + 10
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width:.0f}" height="{height:.0f}"><defs>{tint_filters()}</defs>'
            f'<rect width="100%" height="100%" fill="#0F7247"/>{"".join(parts)}</svg>')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scale", type=float, default=0.6)
    parser.add_argument("--four-colour", action="store_true")
    parser.add_argument("--out")
    args = parser.parse_args()
    out = args.out or os.path.join(ROOT, "docs", "art-cards-4c.png" if args.four_colour else "art-cards.png")
    rasterise_text(sheet(args.scale, args.four_colour), out)
    print(f"make-card-sheet: wrote {os.path.relpath(out, ROOT)}")


if __name__ == "__main__":
    main()

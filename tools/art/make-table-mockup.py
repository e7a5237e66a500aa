#!/usr/bin/env python3
"""Draws docs/art-table-mockup.png: the pictures of the poker table put together at the
places docs/art.md suggests, with cards composed as the card renderer composes them; a
picture of the intended look for whoever writes the table's layouts, not a screen of the
game. Needs rsvg-convert. Run from anywhere:

    python3 tools/art/make-table-mockup.py
"""

import importlib.util
import os

from artlib import HERE, IVORY, ROOT, rasterise_text

_spec = importlib.util.spec_from_file_location("card_sheet", os.path.join(HERE, "make-card-sheet.py"))
card_sheet = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(card_sheet)
image, card = card_sheet.image, card_sheet.card

OUT = os.path.join(ROOT, "docs", "art-table-mockup.png")
LABEL = "font-family=\"DejaVu Sans\" font-weight=\"bold\" text-anchor=\"middle\""

# (x of the reel's centre, suit, rank, held, lamp on) for the five reels.
REELS = [(140, 2, 13, True, True), (390, 1, 13, True, True), (640, 3, 7, False, False),
         (890, 4, 15, False, True), (1140, 0, 10, False, False)]


def label(x, y, text, size, fill=IVORY):
    return (f'<text x="{x + 1.5}" y="{y + 2}" {LABEL} font-size="{size}" fill="#000000" fill-opacity="0.5">{text}</text>'
            f'<text x="{x}" y="{y}" {LABEL} font-size="{size}" fill="{fill}">{text}</text>')


def status_bar():
    return (image("statusbar_back", 0, 0, 1280, 84) +
            image("status_display", 20, 12, 240, 48) + label(140, 46, "$ 1,250", 26, "#F7DE8E") +
            image("level_badge", 268, -6, 88, 88) + label(312, 48, "7", 30, "#F7DE8E") +
            image("frust_gauge", 560, -16, 160, 96) +
            f'<g transform="rotate(-35 640 68)">{image("frust_needle", 632, 4, 16, 72)}</g>' +
            image("status_display", 820, 12, 240, 48) + label(940, 46, "09:41", 26, "#F7DE8E") +
            "".join(image("round_button", x, 4, 64, 64) + image(icon, x + 16, 18, 32, 32)
                    for x, icon in [(1080, "icon_table"), (1144, "icon_pause"), (1208, "icon_exit")]))


def reels():
    parts = []
    for x, suit_index, rank, held, lit in REELS:
        parts.append(image("reel_frame", x - 123.5, 130, 247, 343))
        parts.append(f'<g transform="translate({x - 105.5} 150)">{card(suit_index, rank)}</g>')
        parts.append(image("reel_glass", x - 105.5, 150, 211, 303))
        parts.append(image("lamp_on" if lit else "lamp_off", x - 48, 452, 96, 96))
        parts.append(image("hold_button_held" if held else "hold_button", x - 88, 548, 176, 64))
        parts.append(label(x, 590 + (2 if held else 0), "HELD" if held else "HOLD", 22))
    return "".join(parts)


def bottom():
    return (image("chip_stack", 40, 600, 88, 121) + image("coin_gold", 140, 660, 44, 44) +
            label(250, 690, "BET 10", 26) +
            image("play_draw", 952, 612, 296, 104) + label(1100, 674, "DRAW", 32))


def main():
    body = (image("table_felt", 0, -120, 1280, 960) + status_bar() + reels() + bottom())
    filters = "".join(
        f'<filter id="{name}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
        f'values="{r / 255:.3f} 0 0 0 0 0 {g / 255:.3f} 0 0 0 0 0 {b / 255:.3f} 0 0 0 0 0 1 0"/></filter>'
        for name, (r, g, b) in card_sheet.TINT.items())
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="1280" height="720" viewBox="0 0 1280 720"><defs>{filters}</defs>{body}</svg>')
    rasterise_text(svg, OUT)
    print("make-table-mockup: wrote docs/art-table-mockup.png")


if __name__ == "__main__":
    main()

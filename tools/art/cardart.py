"""Whole cards put together from the card textures in res/ the way the game's card renderer
puts them together (the white card, the corner rank tinted in the suit colour, the corner
suit, the large numeral tinted or the picture, and the faded copies turned round at the
bottom right), as SVG in card units (211 x 303). Shared by the card sheet and the splash
screen's cards, so that every picture of a card shows the table's deck."""

import base64
import os
import struct

from artlib import FOUR_COLOUR_SUFFIX, FOUR_COLOUR_SUITS, RES, SUITS

CARD_W, CARD_H = 211, 303
RANK_LETTER = "x1234567890jqkal"
# The renderer's ink per suit colour, and its faded copy for the lower-right corner.
TINT = {"black": (0, 0, 0), "red": (155, 30, 30), "green": (16, 105, 45), "blue": (28, 66, 160),
        "black_faded": (77, 77, 77), "red_faded": (185, 98, 98), "green_faded": (96, 152, 112),
        "blue_faded": (104, 126, 190)}
# By suit index: clubs, spades, hearts, diamonds, lucky.
INK_NAMES = ["black", "black", "red", "red", "black"]
FOUR_COLOUR_INK_NAMES = ["green", "black", "red", "blue", "black"]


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


def tint_filters():
    """The suit-colour tints card() refers to, for the document's defs."""
    return "".join(
        f'<filter id="{name}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
        f'values="{r / 255:.3f} 0 0 0 0 0 {g / 255:.3f} 0 0 0 0 0 {b / 255:.3f} 0 0 0 0 0 1 0"/></filter>'
        for name, (r, g, b) in TINT.items())


def card(suit_index, rank, four_colour=False):
    """One card (rank 2 to 14, 15 the lucky card, 0 the back) in card units; with four_colour
    as the four-colour cards show it."""
    if rank == 0:
        return image("card_back", 0, 0, CARD_W, CARD_H)
    suit_name = (SUITS + ["lucky"])[suit_index]
    ink = (FOUR_COLOUR_INK_NAMES if four_colour else INK_NAMES)[suit_index]
    own = FOUR_COLOUR_SUFFIX if four_colour and suit_name in FOUR_COLOUR_SUITS else ""
    letter = "lil" + RANK_LETTER[rank]
    top_tint = f'filter="url(#{ink})"'
    low_tint = f'filter="url(#{ink}_faded)"'
    parts = [image("card_white", 0, 0, CARD_W, CARD_H),
             centred(letter, 30, 30, top_tint), centred("lil" + suit_name + own, 30, 62),
             f'<g transform="rotate(180 181 263)">{centred(letter, 181, 263, low_tint)}</g>',
             f'<g transform="rotate(180 181 231)" opacity="0.59">{centred("lil" + suit_name + own, 181, 231)}</g>']
    if rank <= 10:
        parts.append(image("big" + RANK_LETTER[rank], 47, 65, 117, 173, top_tint))
    else:
        parts.append(image(f"{RANK_LETTER[rank]}_{suit_name}{own}", 47, 65, 117, 173))
    return "".join(parts)

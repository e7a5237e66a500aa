#!/usr/bin/env python3
"""Draws the splash screen's royal flush in hearts, res/splash_cards.png: the ten, jack,
queen, king and ace of the table's own deck (put together from the card textures in res/ as
the card renderer does, tools/art/cardart.py) fanned out round a point below the picture,
the ace on top, each with a soft shadow; transparent around the cards. 1500 x 720 pixels for
the layout's 1000 x 480 units. Run it after the card textures change (make-cards.py); needs
rsvg-convert (Debian: librsvg2-bin):

    python3 tools/art/make-splash-cards.py
"""

import os

from artlib import RES, blur, rasterise_text
from cardart import CARD_H, CARD_W, card, tint_filters

WIDTH, HEIGHT = 1500, 720
HEARTS = 2
ROYAL_FLUSH = [10, 11, 12, 13, 14]
# A card 236 pixels wide, fanned 16 degrees apart round a point 690 pixels below the middle
# card's top; the middle card's top left corner.
SCALE = 236 / CARD_W
SPREAD = 16
PIVOT = (CARD_W / 2, 690 / SCALE)
MIDDLE = (632, 180)


def fanned(index, rank):
    angle = (index - len(ROYAL_FLUSH) // 2) * SPREAD
    shadow = (f'<rect x="8" y="12" width="{CARD_W}" height="{CARD_H}" rx="16" fill="#000000" '
              'fill-opacity="0.5" filter="url(#shadow)"/>')
    return (f'<g transform="translate({MIDDLE[0]} {MIDDLE[1]}) scale({SCALE:.4f}) '
            f'rotate({angle} {PIVOT[0]:.1f} {PIVOT[1]:.1f})">{shadow}{card(HEARTS, rank)}</g>')


def picture():
    cards = "".join(fanned(i, rank) for i, rank in enumerate(ROYAL_FLUSH))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">'
            f'<defs>{tint_filters()}{blur("shadow", 8)}</defs>{cards}</svg>')


def main():
    rasterise_text(picture(), os.path.join(RES, "splash_cards.png"))
    print("make-splash-cards: wrote res/splash_cards.png")


if __name__ == "__main__":
    main()

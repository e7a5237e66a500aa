#!/usr/bin/env python3
"""Draws the pictures of the side games as SVG (kept in tools/art/sidegames/) and rasterises
them into res/: the arrow cards of higher or lower, the empty hand of blackjack, the
printed hand areas of its table and the ring that shows the keyboard focus on a button. Needs rsvg-convert (Debian: librsvg2-bin). Run from
anywhere:

    python3 tools/art/make-sidegame-art.py

The arrow cards and the empty hand are card pictures, drawn by the card renderer over the
card (211 x 303 card units) at 2 pixels per unit; the hand areas are printed on the felt
and made at 1.5 pixels per layout unit like the rest of the table.
"""

import os

from artlib import (DEEP_RED, FELT_SHADE, GOLD, GOLD_DARK, GOLD_LIGHT, HERE, RES, blur,
                    gold_gradient, suit, svg_document, write_and_rasterise)

SOURCES = os.path.join(HERE, "sidegames")
CARD_W, CARD_H, CARD_PX = 211, 303, 2
TABLE_PX = 1.5

DEFS = (gold_gradient("gold") + blur("soft", 4) + blur("glow", 7) +
        '<linearGradient id="redFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#B02A30"/>'
        f'<stop offset="0.55" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#4A0B0F"/></linearGradient>'
        '<radialGradient id="well" cx="0.5" cy="0.45" r="0.7"><stop offset="0" stop-color="#0C5A38"/>'
        f'<stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>')


def emit(name, width, height, body, comment, scale):
    svg = svg_document(round(width * scale), round(height * scale), width, height, f"<defs>{DEFS}</defs>{body}", comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


def card_face(fill):
    """A card's outline with a gold rim, the shape every card picture shares."""
    return (f'<rect x="0.5" y="0.5" width="{CARD_W - 1}" height="{CARD_H - 1}" rx="13" fill="{fill}"/>'
            f'<rect x="3" y="3" width="{CARD_W - 6}" height="{CARD_H - 6}" rx="11" fill="none" stroke="url(#gold)" stroke-width="4"/>'
            f'<rect x="11" y="11" width="{CARD_W - 22}" height="{CARD_H - 22}" rx="7" fill="none" stroke="{GOLD}" '
            'stroke-opacity="0.5" stroke-width="1.2"/>')


def arrow(up):
    """A great gold arrow with two fading chevrons behind it, pointing up or down."""
    cx = CARD_W / 2
    shape = (f"M{cx} 52 L{cx + 68} 132 L{cx + 28} 132 L{cx + 28} 236 L{cx - 28} 236 L{cx - 28} 132 L{cx - 68} 132 Z")
    chevrons = "".join(
        f'<path d="M{cx - 62} {y + 34} L{cx} {y - 20} L{cx + 62} {y + 34}" fill="none" stroke="{GOLD_LIGHT}" '
        f'stroke-opacity="{opacity}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
        for y, opacity in [(168, 0.22), (206, 0.12)])
    body = (f'<path d="{shape}" fill="{GOLD_LIGHT}" opacity="0.45" filter="url(#glow)"/>' + chevrons +
            f'<path d="{shape}" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M{cx} 66 L{cx + 48} 122 L{cx - 48} 122 Z" fill="#FFFFFF" fill-opacity="0.25"/>')
    # Drawn pointing up; the down card turns the arrow about the card's centre.
    turn = "" if up else f' transform="rotate(180 {cx} {CARD_H / 2})"'
    return f"<g{turn}>{body}</g>"


def arrow_cards():
    corners = "".join(suit(s, x, y, 22, GOLD, 'fill-opacity="0.55"') for s, x, y in
                      [("herz", 18, 18), ("pik", CARD_W - 40, 18), ("karo", 18, CARD_H - 40), ("kreuz", CARD_W - 40, CARD_H - 40)])
    names = []
    for name, up, words in [("card_up", True, "higher"), ("card_down", False, "lower")]:
        body = card_face("url(#redFace)") + corners + arrow(up)
        names.append(emit(name, CARD_W, CARD_H, body,
                          f"Higher or lower: the arrow card of the guess '{words}', a deep red card in gold with a gold arrow; "
                          "211 x 303 card units at 2 pixels per unit.", CARD_PX))
    return names


def empty_hand():
    emblem = "".join(suit(s, CARD_W / 2 - 17 + dx, CARD_H / 2 - 17 + dy, 34, GOLD, 'fill-opacity="0.22"')
                     for s, dx, dy in [("pik", 0, -30), ("herz", 30, 0), ("kreuz", -30, 0), ("karo", 0, 30)])
    body = (f'<rect x="0.5" y="0.5" width="{CARD_W - 1}" height="{CARD_H - 1}" rx="13" fill="url(#well)"/>'
            f'<rect x="0.5" y="0.5" width="{CARD_W - 1}" height="{CARD_H - 1}" rx="13" fill="none" stroke="#000000" '
            'stroke-opacity="0.5" stroke-width="6"/>'
            f'<rect x="9" y="9" width="{CARD_W - 18}" height="{CARD_H - 18}" rx="9" fill="none" stroke="{GOLD}" '
            'stroke-opacity="0.6" stroke-width="2.5" stroke-dasharray="10 7"/>' + emblem)
    return [emit("card_blank", CARD_W, CARD_H, body,
                 "Blackjack: the place of a hand before its first card, dark felt in a dashed gold line with the four suits; "
                 "211 x 303 card units at 2 pixels per unit. The hand's cards are laid over it.", CARD_PX)]


def hand_areas():
    # 300 x 400 layout units, printed on the felt round a hand: a gold frame with a band at the
    # top for the hand's name and a round field at the bottom for its score.
    w, h = 300, 400
    body = (f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="26" fill="#000000" fill-opacity="0.16"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="26" fill="none" stroke="{GOLD}" stroke-opacity="0.7" stroke-width="3"/>'
            f'<rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="18" fill="none" stroke="{GOLD}" stroke-opacity="0.3" stroke-width="1.5"/>'
            f'<path d="M30 58 H{w - 30}" stroke="{GOLD}" stroke-opacity="0.55" stroke-width="2"/>'
            f'<path d="M{w / 2} 50 l8 8 l-8 8 l-8 -8 Z" fill="url(#gold)"/>'
            f'<circle cx="{w / 2}" cy="{h - 6}" r="38" fill="{FELT_SHADE}" stroke="url(#gold)" stroke-width="4"/>'
            f'<circle cx="{w / 2}" cy="{h - 6}" r="30" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.35" stroke-width="1.5"/>')
    return [emit("bj_hand_area", w, h + 40, body,
                 "Blackjack: the gold lines printed on the felt round a hand, 300 x 440 layout units: a band at the top "
                 "for the hand's name, the hand in the middle, a round field for its score centred at (150, 394).", TABLE_PX)]


def focus_ring():
    # 264 x 96 layout units round a button of the library (its face 240 x 72 in the middle).
    w, h = 264, 96
    ring = f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="{(h - 16) / 2}" fill="none"'
    body = (ring + f' stroke="{GOLD_LIGHT}" stroke-width="9" opacity="0.55" filter="url(#soft)"/>' +
            ring + ' stroke="url(#gold)" stroke-width="3.5"/>')
    return [emit("ui_focus_ring", w, h, body,
                 "The keyboard focus round a button: a glowing gold ring, 264 x 96 layout units, centred on the button's face.",
                 TABLE_PX)]


def main():
    names = arrow_cards() + empty_hand() + hand_areas() + focus_ring()
    print(f"make-sidegame-art: wrote {len(names)} pictures into res/ (sources in tools/art/sidegames/)")


if __name__ == "__main__":
    main()

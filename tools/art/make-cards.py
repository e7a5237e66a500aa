#!/usr/bin/env python3
"""Draws every card texture of the card renderer as SVG (kept in tools/art/cards/) and
rasterises it into res/. Needs rsvg-convert (Debian: librsvg2-bin). Run from anywhere:

    python3 tools/art/make-cards.py

Card textures are rasterised at 2 pixels per card unit (the card is 211 x 303 units), so
they stay sharp at full HD and when a screen shows a card enlarged:

- card_back, card_white, card_mini_blank: whole cards, 211 x 303 units (422 x 606 pixels);
- lil1 .. lil9, lil0, lilj, lilq, lilk, lila, lill: the corner rank, white (the renderer
  tints it with the suit colour), 44 x 40 units;
- lilkreuz, lilpik, lilherz, lilkaro, lillucky: the corner suit in its own colours,
  28 x 28 units;
- big1 .. big9, big0: the large numeral of a number card, white (tinted), 117 x 173 units;
- j_, q_, k_, a_ + kreuz, pik, herz, karo and l_lucky: the pictures of the court cards,
  the aces and the lucky card, in full colour, 117 x 173 units;
- the four-colour copies of the clubs' and diamonds' corner suits and pictures, named with
  "_4c" at the end (lilkreuz_4c, a_karo_4c, ...): the same art with clubs green and diamonds
  blue, which the card renderer takes instead while the player has the four-colour cards on.
"""

import math
import os

from artlib import (CARD_BLUE, CARD_RED, DEEP_BLUE, DEEP_RED, FELT, FELT_SHADE, FOUR_COLOUR,
                    FOUR_COLOUR_SUFFIX, FOUR_COLOUR_SUITS, GOLD, GOLD_DARK, GOLD_LIGHT, HERE, INK, IVORY,
                    RES, SUIT_COLOUR, SUIT_SHAPES, SUITS, blur, gold_gradient, suit, svg_document,
                    write_and_rasterise)

SOURCES = os.path.join(HERE, "cards")
PX = 2  # pixels per card unit
RANK_TEXT = {1: "1", 2: "2", 3: "3", 4: "4", 5: "5", 6: "6", 7: "7", 8: "8", 9: "9", 10: "10",
             11: "J", 12: "Q", 13: "K", 14: "A"}
RANK_LETTER = "x1234567890jqkal"
SERIF = "font-family=\"DejaVu Serif\" font-weight=\"bold\""

SKIN, SKIN_SHADE, LIPS = "#F2D2AE", "#D7A57E", "#B8494B"
STEEL, STEEL_DARK = "#B9BEC3", "#5F666D"


def emit(name, view_w, view_h, body, comment):
    svg = svg_document(round(view_w * PX), round(view_h * PX), view_w, view_h, body, comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


# ---------------------------------------------------------------------------------------------
# Frames: the white card, the compact card and the back.

def card_outline(fill, stroke="#B9A878"):
    return f'<rect x="0.75" y="0.75" width="209.5" height="301.5" rx="13" fill="{fill}" stroke="{stroke}" stroke-width="1.5"/>'


IVORY_CARD = ('<linearGradient id="ivory" x1="0" y1="0" x2="1" y2="1">'
              '<stop offset="0" stop-color="#FDFAF0"/><stop offset="1" stop-color="#EDE3C6"/></linearGradient>')


def card_white():
    body = (f"<defs>{IVORY_CARD}</defs>" + card_outline("url(#ivory)") +
            f'<rect x="5" y="5" width="201" height="293" rx="9" fill="none" stroke="{GOLD}" stroke-opacity="0.5" stroke-width="0.8"/>'
            f'<rect x="44" y="62" width="123" height="179" rx="5" fill="none" stroke="{GOLD}" stroke-opacity="0.55" stroke-width="1"/>'
            f'<rect x="41" y="59" width="129" height="185" rx="7" fill="none" stroke="{GOLD}" stroke-opacity="0.3" stroke-width="0.6"/>')
    return emit("card_white", 211, 303, body, "The face of every card: ivory in a gold line, with a frame round the centre picture.")


def card_mini_blank():
    body = (f"<defs>{IVORY_CARD}</defs>" + card_outline("url(#ivory)") +
            f'<rect x="5" y="5" width="201" height="293" rx="9" fill="none" stroke="{GOLD}" stroke-opacity="0.5" stroke-width="0.8"/>')
    return emit("card_mini_blank", 211, 303, body, "The compact card: the ivory face with its corners only.")


def card_back():
    lattice = "".join(
        f'<path d="M{x} {y - 9} L{x + 7} {y} L{x} {y + 9} L{x - 7} {y} Z" fill="{GOLD}" fill-opacity="0.22"/>'
        for y in range(20, 300, 18) for x in range(12 + (7 if (y // 18) % 2 else 0), 212, 14))
    suits = "".join(
        suit(s, 105.5 + 30 * math.cos(a) - 8, 151.5 + 30 * math.sin(a) - 8, 16, IVORY)
        for s, a in zip(["pik", "herz", "kreuz", "karo"], [-math.pi / 2, 0, math.pi / 2, math.pi]))
    body = (
        "<defs>" + gold_gradient("gold") +
        f'<linearGradient id="red" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#A9262B"/>'
        f'<stop offset="0.6" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#5C0F11"/></linearGradient>'
        '<radialGradient id="medal" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#B82E35"/>'
        f'<stop offset="1" stop-color="#5C0F11"/></radialGradient>'
        '<clipPath id="inside"><rect x="12" y="12" width="187" height="279" rx="6"/></clipPath>'
        "</defs>" +
        card_outline("url(#red)", "#3A0708") +
        f'<rect x="6" y="6" width="199" height="291" rx="9" fill="none" stroke="url(#gold)" stroke-width="2.5"/>'
        f'<g clip-path="url(#inside)">{lattice}</g>'
        f'<rect x="12" y="12" width="187" height="279" rx="6" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.6" stroke-width="0.8"/>'
        f'<circle cx="105.5" cy="151.5" r="50" fill="#3A0708" fill-opacity="0.5"/>'
        f'<circle cx="105.5" cy="151.5" r="47" fill="url(#medal)" stroke="url(#gold)" stroke-width="4"/>'
        f'<circle cx="105.5" cy="151.5" r="40" fill="none" stroke="{IVORY}" stroke-opacity="0.45" stroke-width="1" stroke-dasharray="3 3"/>'
        + suits +
        f'<text x="105.5" y="166" text-anchor="middle" {SERIF} font-size="44" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="0.8">T</text>')
    return emit("card_back", 211, 303, body, "The back of every card: deep red with a gold lattice and the house medallion.")


# ---------------------------------------------------------------------------------------------
# Corner symbols and the large numerals (white; the card renderer tints them).

def numeral(text, x, baseline, size, squeeze, paint):
    """A rank in the cards' serif, centred on x; two-character ranks are narrowed by squeeze
    so that "10" fits where one digit does."""
    if len(text) == 1:
        return f'<text x="{x}" y="{baseline}" text-anchor="middle" {SERIF} font-size="{size}" {paint}>{text}</text>'
    # The renderer centres a scaled text by its unscaled width, so it is placed from its start:
    # the serif's digits are 0.696 em wide.
    start = -0.696 * size * len(text) / 2
    return (f'<g transform="translate({x} {baseline}) scale({squeeze} 1)">'
            f'<text x="{start:.2f}" y="0" {SERIF} font-size="{size}" {paint}>{text}</text></g>')


def rank_symbol(rank):
    letter = RANK_LETTER[rank]
    if rank == 15:
        star = " ".join(f"{22 + r * math.sin(i * math.pi / 5):.2f},{21 - r * math.cos(i * math.pi / 5):.2f}"
                        for i, r in zip(range(10), [17, 7] * 5))
        glyph = f'<polygon points="{star}" fill="#FFFFFF"/>'
    else:
        text = RANK_TEXT[rank]
        glyph = numeral(text, 22, 34, 38, 0.78, 'fill="#FFFFFF"')
    return emit("lil" + letter, 44, 40, glyph, f"Corner rank {letter}: white, tinted with the suit colour by the card renderer.")


def suit_symbol(name, inks=SUIT_COLOUR, suffix=""):
    colour = inks[name]
    shape = suit(name, 1.5, 1.5, 25, colour)
    shine = suit(name, 1.5, 1.5, 25, "url(#shine)")
    defs = ('<defs><linearGradient id="shine" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.28"/><stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0"/>'
            "</linearGradient></defs>")
    if name == "lucky":
        outline = suit(name, 1.5, 1.5, 25, "none", f'stroke="{GOLD}" stroke-width="7"')
        shape = outline + shape
    return emit("lil" + name + suffix, 28, 28, defs + shape + shine, f"Corner suit {name}, in its own colours.")


def big_numeral(rank):
    text = RANK_TEXT[rank]
    ornament = "".join(
        f'<g transform="translate(58.5 {y})" fill="#FFFFFF" fill-opacity="0.75">'
        '<rect x="-36" y="-0.6" width="26" height="1.2"/><rect x="10" y="-0.6" width="26" height="1.2"/>'
        '<path d="M0 -5 L5 0 L0 5 L-5 0 Z"/><circle cx="-40" cy="0" r="1.6"/><circle cx="40" cy="0" r="1.6"/></g>'
        for y in (14, 159))
    body = (numeral(text, 58.5, 128, 132, 0.6, 'fill="#FFFFFF"') +
            numeral(text, 58.5, 128, 132, 0.6, 'fill="none" stroke="#000000" stroke-opacity="0.3" stroke-width="1.4"') + ornament)
    return emit("big" + RANK_LETTER[rank], 117, 173, body, f"The large numeral {text} of a number card: white, tinted with the suit colour.")


# ---------------------------------------------------------------------------------------------
# The court cards: a figure in a framed panel, drawn in a 234 x 346 box (2 pixels per unit of
# the 117 x 173 picture box). Every suit has its own background and each court its own
# figure, headwear, clothes and prop.

W, H = 234, 346
CX, CY = 117, 128  # centre of the head

BACKGROUNDS = {
    "kreuz": ("#1E8A58", FELT_SHADE, "leaves"),
    "pik": ("#3A4450", "#12161B", "stars"),
    "herz": ("#A92A30", "#4A0B0F", "hearts"),
    "karo": ("#F4E3AE", "#C9A24A", "lattice"),
}


def background(suit_name):
    top, bottom, pattern = BACKGROUNDS[suit_name]
    marks = []
    for row in range(9):
        for col in range(6):
            x, y = 20 + col * 39 + (19 if row % 2 else 0), 18 + row * 40
            if pattern == "leaves":
                marks.append(suit("kreuz", x - 6, y - 6, 12, "#FFFFFF", 'fill-opacity="0.07"'))
            elif pattern == "stars":
                marks.append(f'<circle cx="{x}" cy="{y}" r="1.4" fill="#FFFFFF" fill-opacity="0.22"/>')
            elif pattern == "hearts":
                marks.append(suit("herz", x - 6, y - 6, 12, "#FFFFFF", 'fill-opacity="0.08"'))
            else:
                marks.append(f'<path d="M{x} {y - 8} L{x + 6} {y} L{x} {y + 8} L{x - 6} {y} Z" fill="{DEEP_RED}" fill-opacity="0.1"/>')
    return (f'<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>',
            f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="9" fill="url(#bg)"/>'
            f'<g clip-path="url(#panel)">{"".join(marks)}</g>')


def frame():
    return (f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="9" fill="none" stroke="url(#gold)" stroke-width="5"/>'
            f'<rect x="9" y="9" width="{W - 18}" height="{H - 18}" rx="5" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.55" stroke-width="1"/>')


def head(turn, skin=SKIN, old=False):
    t = turn
    ear_l = f'<ellipse cx="{CX - 30}" cy="{CY + 4}" rx="6" ry="10" fill="{skin}" stroke="{SKIN_SHADE}" stroke-width="1"/>'
    ear_r = f'<ellipse cx="{CX + 30}" cy="{CY + 4}" rx="6" ry="10" fill="{skin}" stroke="{SKIN_SHADE}" stroke-width="1"/>'
    face = (f'<path d="M{CX - 30} {CY - 6} C{CX - 30} {CY - 40} {CX + 30} {CY - 40} {CX + 30} {CY - 6} '
            f'C{CX + 30} {CY + 22} {CX + 16} {CY + 40} {CX} {CY + 40} C{CX - 16} {CY + 40} {CX - 30} {CY + 22} {CX - 30} {CY - 6} Z" '
            f'fill="{skin}" stroke="{SKIN_SHADE}" stroke-width="1.2"/>')
    eyes = ""
    for side in (-1, 1):
        ex = CX + side * 12 + t
        eyes += (f'<ellipse cx="{ex}" cy="{CY - 2}" rx="5" ry="3" fill="#FFFFFF"/>'
                 f'<circle cx="{ex + t * 0.4}" cy="{CY - 2}" r="2.3" fill="#3B2A1C"/>'
                 f'<path d="M{ex - 5.5} {CY - 2.5} Q{ex} {CY - 7} {ex + 5.5} {CY - 2.5}" fill="none" stroke="#3B2A1C" stroke-width="1.3"/>'
                 f'<path d="M{ex - 6} {CY - 10 + (1 if old else 0)} Q{ex} {CY - 14} {ex + 6} {CY - 10}" fill="none" stroke="#5A3A22" stroke-width="2" stroke-linecap="round"/>')
    nose = (f'<path d="M{CX + t * 0.6} {CY} Q{CX + t + 3} {CY + 12} {CX + t * 0.8 + 4} {CY + 14} '
            f'Q{CX + t * 0.8} {CY + 17} {CX + t * 0.8 - 5} {CY + 14}" fill="none" stroke="{SKIN_SHADE}" stroke-width="1.6" stroke-linecap="round"/>')
    mouth = (f'<path d="M{CX + t * 0.7 - 8} {CY + 24} Q{CX + t * 0.7} {CY + 29} {CX + t * 0.7 + 8} {CY + 24} '
             f'Q{CX + t * 0.7} {CY + 26} {CX + t * 0.7 - 8} {CY + 24} Z" fill="{LIPS}"/>')
    cheeks = "".join(f'<circle cx="{CX + s * 18 + t * 0.5}" cy="{CY + 14}" r="6" fill="#E07A6A" fill-opacity="0.22"/>' for s in (-1, 1))
    lines = ""
    if old:
        lines = "".join(f'<path d="M{CX + s * 17 + t * 0.5} {CY + 4} q{s * 3} 3 {s * 1} 7" fill="none" stroke="{SKIN_SHADE}" stroke-width="1"/>' for s in (-1, 1))
    return ear_l + ear_r + face + cheeks + eyes + nose + mouth + lines


def neck(skin=SKIN):
    return f'<path d="M{CX - 14} {CY + 30} L{CX - 15} {CY + 62} L{CX + 15} {CY + 62} L{CX + 14} {CY + 30} Z" fill="{skin}" stroke="{SKIN_SHADE}" stroke-width="1"/>'


def hair_back(style, colour):
    if style in ("long", "braids"):
        return (f'<path d="M{CX - 38} {CY - 10} C{CX - 46} {CY - 60} {CX + 46} {CY - 60} {CX + 38} {CY - 10} '
                f'C{CX + 44} {CY + 40} {CX + 50} {CY + 80} {CX + 40} {CY + 98} L{CX - 40} {CY + 98} '
                f'C{CX - 50} {CY + 80} {CX - 44} {CY + 40} {CX - 38} {CY - 10} Z" fill="{colour}"/>')
    if style == "bob":
        return (f'<path d="M{CX - 37} {CY - 10} C{CX - 44} {CY - 58} {CX + 44} {CY - 58} {CX + 37} {CY - 10} '
                f'L{CX + 40} {CY + 34} Q{CX + 30} {CY + 42} {CX + 22} {CY + 30} L{CX - 22} {CY + 30} '
                f'Q{CX - 30} {CY + 42} {CX - 40} {CY + 34} Z" fill="{colour}"/>')
    if style == "curly":
        return "".join(f'<circle cx="{CX + dx}" cy="{CY + dy}" r="11" fill="{colour}"/>'
                       for dx, dy in [(-34, -8), (-36, 8), (-32, 22), (34, -8), (36, 8), (32, 22)])
    return ""


def hair_front(style, colour):
    if style == "curly":
        return "".join(f'<circle cx="{CX + dx}" cy="{CY + dy}" r="10" fill="{colour}"/>'
                       for dx, dy in [(-24, -30), (-10, -36), (6, -37), (20, -33), (30, -22), (-31, -20)])
    if style == "braids":
        braid = "".join(f'<ellipse cx="{x}" cy="{CY + 50 + i * 15}" rx="7" ry="8.5" fill="{colour}" stroke="#00000033"/>'
                        for x in (CX - 36, CX + 36) for i in range(5))
        return braid + (f'<path d="M{CX - 31} {CY - 8} C{CX - 30} {CY - 44} {CX + 30} {CY - 44} {CX + 31} {CY - 8} '
                        f'C{CX + 12} {CY - 28} {CX - 12} {CY - 28} {CX - 31} {CY - 8} Z" fill="{colour}"/>')
    # A fringe over the forehead, parted a little to one side.
    return (f'<path d="M{CX - 32} {CY - 2} C{CX - 34} {CY - 46} {CX + 34} {CY - 46} {CX + 32} {CY - 2} '
            f'C{CX + 24} {CY - 24} {CX + 6} {CY - 26} {CX - 4} {CY - 20} C{CX - 14} {CY - 26} {CX - 26} {CY - 20} {CX - 32} {CY - 2} Z" fill="{colour}"/>')


def beard(style, colour):
    if style == "full":
        return (f'<path d="M{CX - 30} {CY + 2} C{CX - 30} {CY + 40} {CX - 18} {CY + 66} {CX} {CY + 70} '
                f'C{CX + 18} {CY + 66} {CX + 30} {CY + 40} {CX + 30} {CY + 2} C{CX + 24} {CY + 24} {CX + 14} {CY + 20} {CX + 6} {CY + 20} '
                f'L{CX - 6} {CY + 20} C{CX - 14} {CY + 20} {CX - 24} {CY + 24} {CX - 30} {CY + 2} Z" fill="{colour}"/>'
                + moustache(colour) + f'<path d="M{CX - 7} {CY + 27} Q{CX} {CY + 31} {CX + 7} {CY + 27}" fill="none" stroke="{LIPS}" stroke-width="2.4"/>')
    if style == "pointed":
        return (f'<path d="M{CX - 14} {CY + 28} C{CX - 12} {CY + 44} {CX - 4} {CY + 60} {CX + 2} {CY + 80} '
                f'C{CX + 6} {CY + 60} {CX + 14} {CY + 44} {CX + 14} {CY + 28} C{CX + 6} {CY + 34} {CX - 6} {CY + 34} {CX - 14} {CY + 28} Z" fill="{colour}"/>'
                + moustache(colour, curl=True))
    if style == "forked":
        return (f'<path d="M{CX - 26} {CY + 14} C{CX - 24} {CY + 44} {CX - 14} {CY + 60} {CX - 9} {CY + 74} L{CX} {CY + 58} '
                f'L{CX + 9} {CY + 74} C{CX + 14} {CY + 60} {CX + 24} {CY + 44} {CX + 26} {CY + 14} C{CX + 18} {CY + 34} {CX - 18} {CY + 34} {CX - 26} {CY + 14} Z" fill="{colour}"/>'
                + moustache(colour))
    if style == "moustache":
        return moustache(colour, curl=True)
    return ""


def moustache(colour, curl=False):
    tip = 8 if curl else 2
    return (f'<path d="M{CX} {CY + 19} C{CX - 8} {CY + 16} {CX - 18} {CY + 20} {CX - 20} {CY + 24 - tip} '
            f'C{CX - 16} {CY + 26} {CX - 8} {CY + 24} {CX} {CY + 22} C{CX + 8} {CY + 24} {CX + 16} {CY + 26} {CX + 20} {CY + 24 - tip} '
            f'C{CX + 18} {CY + 20} {CX + 8} {CY + 16} {CX} {CY + 19} Z" fill="{colour}"/>')


def body(main, second, trim):
    robe = (f'<path d="M10 {H} L14 290 C16 250 36 214 76 204 L{CX - 16} 194 L{CX + 16} 194 L158 204 '
            f'C198 214 218 250 220 290 L224 {H} Z" fill="{main}" stroke="#00000055" stroke-width="1"/>')
    front = f'<path d="M{CX - 26} 196 L{CX + 26} 196 L{CX + 40} {H} L{CX - 40} {H} Z" fill="{second}"/>'
    edges = (f'<path d="M{CX - 26} 196 L{CX - 40} {H} M{CX + 26} 196 L{CX + 40} {H}" stroke="{trim}" stroke-width="4"/>')
    return robe + front + edges


def collar(kind, colour=IVORY):
    if kind == "ermine":
        spots = "".join(f'<path d="M{x} {y} l-1.5 4 l1.5 2 l1.5 -2 Z" fill="{INK}"/>' for x, y in
                        [(66, 214), (86, 206), (104, 218), (130, 218), (148, 206), (168, 214), (96, 228), (138, 228)])
        return (f'<path d="M48 226 C60 200 90 192 {CX} 200 C144 192 174 200 186 226 C170 238 150 232 {CX} 238 '
                f'C84 232 64 238 48 226 Z" fill="{IVORY}" stroke="#00000033"/>' + spots)
    if kind == "ruff":
        return "".join(f'<ellipse cx="{CX + dx}" cy="{196 + abs(dx) * 0.12}" rx="11" ry="8" fill="{colour}" stroke="#0000002A"/>'
                       for dx in range(-48, 49, 12))
    if kind == "lace":
        scallops = "".join(f'<circle cx="{CX + dx}" cy="{200 + abs(dx) * 0.25}" r="7" fill="{colour}"/>' for dx in range(-42, 43, 12))
        return scallops + f'<path d="M{CX - 40} 196 L{CX} 236 L{CX + 40} 196 Z" fill="{colour}"/>'
    if kind == "plate":
        return (f'<path d="M58 222 C70 202 96 194 {CX} 196 C138 194 164 202 176 222 L170 {H} L64 {H} Z" fill="url(#steel)" stroke="{STEEL_DARK}" stroke-width="1.5"/>'
                f'<path d="M{CX} 200 L{CX} {H}" stroke="{STEEL_DARK}" stroke-width="1.2"/>'
                f'<path d="M72 236 Q{CX} 252 162 236" fill="none" stroke="{GOLD}" stroke-width="2.5"/>')
    if kind == "gorget":
        return (f'<path d="M{CX - 34} 198 C{CX - 20} 190 {CX + 20} 190 {CX + 34} 198 L{CX + 38} 214 C{CX + 20} 222 {CX - 20} 222 {CX - 38} 214 Z" '
                f'fill="url(#steel)" stroke="{STEEL_DARK}"/>')
    if kind == "stripes":
        return "".join(f'<path d="M{CX - 30 + i * 10} 198 L{CX - 40 + i * 13.3} {H}" stroke="{colour}" stroke-width="4.5"/>' for i in range(7))
    return ""


def emblem(suit_name, ink, x=CX, y=290, size=30):
    return (f'<circle cx="{x}" cy="{y}" r="{size * 0.68}" fill="{IVORY}" stroke="url(#gold)" stroke-width="3"/>'
            + suit(suit_name, x - size / 2 + 1, y - size / 2 + 1, size - 2, ink))


def hand(x, y, skin=SKIN):
    return (f'<ellipse cx="{x}" cy="{y}" rx="11" ry="9" fill="{skin}" stroke="{SKIN_SHADE}" stroke-width="1"/>'
            f'<path d="M{x - 8} {y - 2} h14 M{x - 8} {y + 2} h14" stroke="{SKIN_SHADE}" stroke-width="0.8"/>')


# Headwear -------------------------------------------------------------------------------------

def crown_band(y, colour="url(#gold)", height=12):
    return f'<path d="M{CX - 36} {y + height} L{CX - 36} {y} Q{CX} {y - 6} {CX + 36} {y} L{CX + 36} {y + height} Q{CX} {y + height - 6} {CX - 36} {y + height} Z" fill="{colour}" stroke="{GOLD_DARK}" stroke-width="1"/>'


def gem(x, y, r, colour):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" stroke="{GOLD_DARK}" stroke-width="0.8"/>'
            f'<circle cx="{x - r * 0.3}" cy="{y - r * 0.3}" r="{r * 0.35}" fill="#FFFFFF" fill-opacity="0.6"/>')


def headwear(kind):
    top = CY - 38
    if kind == "feather_cap":
        return (f'<path d="M{CX - 40} {top + 10} C{CX - 34} {top - 22} {CX + 30} {top - 26} {CX + 42} {top + 6} '
                f'L{CX + 36} {top + 14} C{CX + 10} {top + 4} {CX - 14} {top + 6} {CX - 40} {top + 10} Z" fill="#1E8A58" stroke="{FELT_SHADE}" stroke-width="1.2"/>'
                f'<path d="M{CX - 40} {top + 10} C{CX - 14} {top + 4} {CX + 12} {top + 2} {CX + 36} {top + 14}" fill="none" stroke="url(#gold)" stroke-width="3"/>'
                f'<path d="M{CX + 24} {top - 2} C{CX + 50} {top - 40} {CX + 80} {top - 58} {CX + 96} {top - 60} '
                f'C{CX + 84} {top - 40} {CX + 60} {top - 12} {CX + 30} {top + 4} Z" fill="{CARD_RED}" stroke="{DEEP_RED}"/>'
                f'<path d="M{CX + 28} {top} C{CX + 56} {top - 30} {CX + 76} {top - 48} {CX + 94} {top - 58}" fill="none" stroke="{GOLD_LIGHT}" stroke-width="1.2"/>')
    if kind == "beret":
        return (f'<ellipse cx="{CX - 6}" cy="{top + 2}" rx="50" ry="17" fill="{DEEP_RED}" transform="rotate(-8 {CX} {top})" stroke="#3A0708"/>'
                f'<path d="M{CX - 38} {top + 12} Q{CX} {top + 2} {CX + 36} {top + 10}" fill="none" stroke="url(#gold)" stroke-width="3.5"/>'
                + suit("herz", CX + 14, top - 10, 16, GOLD_LIGHT) +
                f'<path d="M{CX - 50} {top - 2} C{CX - 70} {top - 20} {CX - 78} {top - 40} {CX - 72} {top - 56}" fill="none" stroke="{IVORY}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "morion":
        return (f'<path d="M{CX - 56} {top + 14} C{CX - 40} {top + 2} {CX - 30} {top + 6} {CX - 30} {top + 2} '
                f'C{CX - 30} {top - 34} {CX + 30} {top - 34} {CX + 30} {top + 2} C{CX + 30} {top + 6} {CX + 40} {top + 2} {CX + 56} {top + 14} '
                f'C{CX + 30} {top + 16} {CX - 30} {top + 16} {CX - 56} {top + 14} Z" fill="url(#steel)" stroke="{STEEL_DARK}" stroke-width="1.5"/>'
                f'<path d="M{CX - 6} {top - 28} C{CX - 6} {top - 50} {CX + 14} {top - 54} {CX + 20} {top - 40} L{CX + 6} {top - 26} Z" fill="url(#steel)" stroke="{STEEL_DARK}"/>'
                f'<path d="M{CX - 30} {top + 4} Q{CX} {top - 2} {CX + 30} {top + 4}" fill="none" stroke="{GOLD}" stroke-width="2"/>')
    if kind == "flat_hat":
        return (f'<ellipse cx="{CX}" cy="{top + 4}" rx="52" ry="12" fill="{INK}"/>'
                f'<path d="M{CX - 34} {top + 4} C{CX - 34} {top - 22} {CX + 34} {top - 22} {CX + 34} {top + 4} Z" fill="{DEEP_RED}"/>'
                f'<path d="M{CX - 34} {top} Q{CX} {top - 6} {CX + 34} {top}" fill="none" stroke="url(#gold)" stroke-width="3"/>'
                + suit("karo", CX - 8, top - 16, 16, GOLD_LIGHT, f'stroke="{GOLD_DARK}" stroke-width="4"') +
                f'<path d="M{CX + 30} {top - 4} C{CX + 52} {top - 20} {CX + 60} {top - 36} {CX + 56} {top - 52}" fill="none" stroke="{GOLD_LIGHT}" stroke-width="4" stroke-linecap="round"/>')
    if kind == "oak_coronet":
        leaves = "".join(f'<ellipse cx="{CX + dx}" cy="{top - 6 - (12 - abs(dx) / 4)}" rx="6" ry="12" fill="#2E9A5E" stroke="{FELT_SHADE}" '
                         f'transform="rotate({dx * 0.9} {CX + dx} {top - 6})"/>' for dx in range(-30, 31, 12))
        acorns = "".join(gem(CX + dx, top - 2, 4, "#8A5A2B") for dx in (-24, 0, 24))
        return leaves + crown_band(top - 6, height=10) + acorns
    if kind == "tiara":
        return (crown_band(top - 4, height=8) +
                f'<path d="M{CX - 30} {top - 4} Q{CX - 15} {top - 26} {CX} {top - 34} Q{CX + 15} {top - 26} {CX + 30} {top - 4} Z" fill="url(#gold)" stroke="{GOLD_DARK}"/>'
                + gem(CX, top - 18, 6, "#D8DEE4") + gem(CX - 18, top - 6, 3, "#D8DEE4") + gem(CX + 18, top - 6, 3, "#D8DEE4"))
    if kind == "heart_crown":
        points = "".join(suit("herz", CX + dx - 8, top - 36 + abs(dx) * 0.3, 16, CARD_RED, f'stroke="{GOLD_DARK}" stroke-width="5"')
                         for dx in (-26, 0, 26))
        return (f'<path d="M{CX - 34} {top + 2} L{CX - 34} {top - 18} L{CX - 18} {top - 8} L{CX} {top - 24} L{CX + 18} {top - 8} L{CX + 34} {top - 18} L{CX + 34} {top + 2} Z" '
                f'fill="url(#gold)" stroke="{GOLD_DARK}"/>' + points + crown_band(top - 6, height=10) + gem(CX, top - 1, 3.5, CARD_RED))
    if kind == "diamond_tiara":
        pearls = "".join(f'<circle cx="{CX + dx}" cy="{top - 4 - (28 - abs(dx)) * 0.5}" r="3" fill="{IVORY}" stroke="#0000002A"/>' for dx in range(-28, 29, 7))
        return (crown_band(top - 4, height=8) + pearls +
                suit("karo", CX - 10, top - 40, 20, CARD_RED, f'stroke="{GOLD}" stroke-width="8"'))
    if kind == "fur_crown":
        clubs = "".join(suit("kreuz", CX + dx - 8, top - 44 + abs(dx) * 0.25, 16, "url(#gold)", f'stroke="{GOLD_DARK}" stroke-width="3"')
                        for dx in (-28, 0, 28))
        return (f'<path d="M{CX - 36} {top} L{CX - 38} {top - 24} L{CX - 20} {top - 14} L{CX} {top - 30} L{CX + 20} {top - 14} L{CX + 38} {top - 24} L{CX + 36} {top} Z" '
                f'fill="url(#gold)" stroke="{GOLD_DARK}"/>' + clubs +
                f'<path d="M{CX - 42} {top + 10} C{CX - 42} {top - 8} {CX + 42} {top - 8} {CX + 42} {top + 10} C{CX + 20} {top + 2} {CX - 20} {top + 2} {CX - 42} {top + 10} Z" fill="#7A4E2A" stroke="#4A2E16"/>'
                + "".join(f'<path d="M{CX + dx} {top + 1} l0 6" stroke="#4A2E16" stroke-width="1"/>' for dx in range(-36, 37, 8)))
    if kind == "spike_crown":
        spikes = " ".join(f"{CX + dx},{top - (40 if i % 2 == 0 else 16)}" for i, dx in enumerate(range(-34, 35, 8)))
        return (f'<polygon points="{CX - 36},{top + 4} {spikes} {CX + 36},{top + 4}" fill="#4A4F56" stroke="{INK}" stroke-width="1.2"/>'
                f'<polygon points="{CX - 36},{top + 4} {spikes} {CX + 36},{top + 4}" fill="url(#gold)" fill-opacity="0.35"/>'
                + crown_band(top - 6, "#2A2E33", 12) + gem(CX, top, 4.5, "#D8DEE4") + gem(CX - 20, top - 1, 3, CARD_RED) + gem(CX + 20, top - 1, 3, CARD_RED))
    if kind == "tall_crown":
        return (f'<path d="M{CX - 30} {top} C{CX - 34} {top - 52} {CX + 34} {top - 52} {CX + 30} {top} Z" fill="{CARD_RED}" stroke="{DEEP_RED}"/>'
                f'<path d="M{CX - 36} {top + 2} L{CX - 40} {top - 34} L{CX - 22} {top - 16} L{CX - 12} {top - 42} L{CX} {top - 20} L{CX + 12} {top - 42} L{CX + 22} {top - 16} L{CX + 40} {top - 34} L{CX + 36} {top + 2} Z" '
                f'fill="url(#gold)" stroke="{GOLD_DARK}"/>' + crown_band(top - 6, height=12)
                + suit("herz", CX - 7, top - 58, 14, "url(#gold)", f'stroke="{GOLD_DARK}" stroke-width="4"')
                + "".join(gem(CX + dx, top, 3.5, g) for dx, g in [(-22, FELT), (0, CARD_RED), (22, FELT)]))
    if kind == "imperial":
        return (f'<path d="M{CX - 32} {top} C{CX - 36} {top - 46} {CX + 36} {top - 46} {CX + 32} {top} Z" fill="{DEEP_RED}"/>'
                f'<path d="M{CX - 34} {top} C{CX - 34} {top - 48} {CX + 34} {top - 48} {CX + 34} {top}" fill="none" stroke="url(#gold)" stroke-width="5"/>'
                f'<path d="M{CX} {top - 36} L{CX} {top}" stroke="{GOLD}" stroke-width="5"/>'
                + "".join(f'<circle cx="{CX + dx}" cy="{top - math.sqrt(max(0, 34 ** 2 - dx * dx)) * 1.05}" r="2.2" fill="{IVORY}"/>' for dx in (-30, -20, -10, 10, 20, 30))
                + gem(CX, top - 44, 6, "url(#gold)") + f'<path d="M{CX} {top - 62} v12 M{CX - 6} {top - 56} h12" stroke="url(#gold)" stroke-width="3.5"/>'
                + crown_band(top - 6, height=13) + suit("karo", CX - 6, top - 5, 12, CARD_RED) + gem(CX - 22, top, 3, "#D8DEE4") + gem(CX + 22, top, 3, "#D8DEE4"))
    return ""


# Props -------------------------------------------------------------------------------------

def prop(kind):
    if kind == "bow":
        return (f'<path d="M46 66 C6 140 6 240 46 318" fill="none" stroke="#7A4E2A" stroke-width="7" stroke-linecap="round"/>'
                f'<path d="M46 66 C6 140 6 240 46 318" fill="none" stroke="{GOLD_LIGHT}" stroke-width="1.5" stroke-opacity="0.6"/>'
                f'<path d="M46 66 L46 318" stroke="{IVORY}" stroke-width="1.2"/>'
                f'<path d="M14 190 L86 150" stroke="#5A3A22" stroke-width="3"/><path d="M86 150 l-12 0 l4 8 Z" fill="{STEEL}" stroke="{STEEL_DARK}"/>'
                f'<path d="M14 190 l-8 -8 M14 190 l-10 2 M18 188 l-8 -8 M18 188 l-10 2" stroke="{CARD_RED}" stroke-width="2.5"/>'
                + hand(26, 192))
    if kind == "oak_branch":
        leaves = "".join(f'<ellipse cx="{x}" cy="{y}" rx="7" ry="14" fill="#2E9A5E" stroke="{FELT_SHADE}" transform="rotate({r} {x} {y})"/>'
                         for x, y, r in [(182, 110, -30), (200, 124, 40), (176, 140, -50), (198, 154, 50), (186, 176, -40), (206, 92, 10)])
        acorns = "".join(f'<ellipse cx="{x}" cy="{y}" rx="5" ry="7" fill="#A87434" stroke="#5A3A22"/><path d="M{x - 6} {y - 4} Q{x} {y - 12} {x + 6} {y - 4} Z" fill="#5A3A22"/>'
                         for x, y in [(192, 136), (178, 122), (204, 168)])
        return f'<path d="M188 262 C190 210 190 150 200 80" fill="none" stroke="#5A3A22" stroke-width="4"/>' + leaves + acorns + hand(188, 246)
    if kind == "axe":
        return (f'<path d="M186 330 L186 62" stroke="#6B4426" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M186 74 C216 60 222 110 212 130 C204 118 196 112 186 112 Z" fill="url(#steel)" stroke="{STEEL_DARK}" stroke-width="1.5"/>'
                f'<path d="M186 80 C170 74 162 92 166 104 C172 100 180 100 186 102 Z" fill="url(#steel)" stroke="{STEEL_DARK}"/>'
                f'<circle cx="186" cy="60" r="5" fill="url(#gold)"/>' + hand(186, 250))
    if kind == "halberd":
        return (f'<path d="M38 340 L38 34" stroke="#6B4426" stroke-width="6"/>'
                f'<path d="M38 14 L44 44 L32 44 Z" fill="url(#steel)" stroke="{STEEL_DARK}"/>'
                f'<path d="M38 48 C60 44 70 64 66 90 C56 80 48 78 38 80 Z" fill="url(#steel)" stroke="{STEEL_DARK}" stroke-width="1.2"/>'
                f'<path d="M38 56 L20 48 L24 62 L38 66 Z" fill="url(#steel)" stroke="{STEEL_DARK}"/>'
                f'<path d="M34 92 h8 M34 98 h8" stroke="{CARD_RED}" stroke-width="3"/>' + hand(38, 236))
    if kind == "sword_up":
        return (f'<path d="M190 36 L197 54 L197 222 L183 222 L183 54 Z" fill="url(#steel)" stroke="{STEEL_DARK}" stroke-width="1.2"/>'
                f'<path d="M190 44 L190 220" stroke="#FFFFFF" stroke-opacity="0.5"/>'
                f'<path d="M166 224 Q190 216 214 224 L214 230 Q190 224 166 230 Z" fill="url(#gold)" stroke="{GOLD_DARK}"/>'
                f'<rect x="185" y="230" width="10" height="30" fill="#5A3A22"/><circle cx="190" cy="264" r="6" fill="url(#gold)"/>' + hand(190, 244))
    if kind == "sword_across":
        return (f'<g transform="rotate(38 110 230)"><path d="M104 40 L110 24 L116 40 L116 232 L104 232 Z" fill="url(#steel)" stroke="{STEEL_DARK}" stroke-width="1.2"/>'
                f'<path d="M110 32 L110 230" stroke="#FFFFFF" stroke-opacity="0.5"/>'
                f'<path d="M82 232 L138 232 L138 240 L82 240 Z" fill="url(#gold)" stroke="{GOLD_DARK}"/>'
                f'<rect x="105" y="240" width="10" height="34" fill="#3A2A1A"/><circle cx="110" cy="278" r="7" fill="url(#gold)"/></g>' + hand(70, 285))
    if kind == "lute":
        return (f'<path d="M186 226 L222 100" stroke="#6B4426" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="M218 104 L230 86 L236 92 L226 110 Z" fill="#5A3A22"/>'
                f'<ellipse cx="176" cy="268" rx="40" ry="50" transform="rotate(18 176 268)" fill="#C8883E" stroke="#6B4426" stroke-width="2"/>'
                f'<circle cx="180" cy="256" r="10" fill="#3A2A1A" stroke="url(#gold)" stroke-width="2"/>'
                f'<path d="M172 298 L222 104 M176 299 L225 105 M180 300 L228 106" stroke="{IVORY}" stroke-width="0.6"/>' + hand(150, 272))
    if kind == "rose":
        petals = "".join(f'<circle cx="{70 + dx}" cy="{212 + dy}" r="9" fill="{CARD_RED}" stroke="{DEEP_RED}"/>' for dx, dy in [(-6, -4), (6, -4), (0, 6), (-8, 6), (8, 6)])
        return (f'<path d="M70 222 C74 250 66 280 76 320" fill="none" stroke="#2E7A4A" stroke-width="4"/>'
                f'<ellipse cx="62" cy="262" rx="5" ry="11" fill="#2E9A5E" transform="rotate(-50 62 262)"/>'
                f'<ellipse cx="80" cy="284" rx="5" ry="11" fill="#2E9A5E" transform="rotate(50 80 284)"/>'
                + petals + f'<path d="M64 210 Q70 204 76 210 Q70 216 64 210" fill="none" stroke="{DEEP_RED}" stroke-width="1.5"/>' + hand(72, 296))
    if kind == "goblet":
        return (f'<path d="M166 168 L206 168 C206 196 194 206 186 208 L186 236 L198 244 L174 244 L186 236 L186 208 C178 206 166 196 166 168 Z" '
                f'fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.2"/>'
                + gem(186, 186, 4, CARD_RED) + f'<ellipse cx="186" cy="168" rx="20" ry="4" fill="{DEEP_RED}" stroke="{GOLD_DARK}"/>' + hand(186, 222))
    if kind == "coin":
        return (f'<circle cx="184" cy="176" r="28" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="2"/>'
                f'<circle cx="184" cy="176" r="21" fill="none" stroke="{GOLD_DARK}" stroke-width="1" stroke-dasharray="2 2"/>'
                + suit("karo", 172, 164, 24, DEEP_RED) + hand(184, 212))
    if kind == "fan":
        ribs = "".join(f'<path d="M64 262 L{64 + 56 * math.cos(math.radians(a)):.1f} {262 - 56 * math.sin(math.radians(a)):.1f}" stroke="{GOLD_DARK}" stroke-width="1"/>'
                       for a in range(20, 161, 14))
        return (f'<path d="M64 262 L{64 + 56 * math.cos(math.radians(20)):.1f} {262 - 56 * math.sin(math.radians(20)):.1f} '
                f'A56 56 0 0 0 {64 + 56 * math.cos(math.radians(160)):.1f} {262 - 56 * math.sin(math.radians(160)):.1f} Z" fill="{IVORY}" stroke="{GOLD_DARK}"/>'
                + ribs + f'<path d="M{64 + 46 * math.cos(math.radians(20)):.1f} {262 - 46 * math.sin(math.radians(20)):.1f} '
                f'A46 46 0 0 0 {64 + 46 * math.cos(math.radians(160)):.1f} {262 - 46 * math.sin(math.radians(160)):.1f}" fill="none" stroke="{CARD_RED}" stroke-width="4"/>'
                + suit("karo", 56, 222, 16, CARD_RED) + hand(64, 268))
    if kind == "orb_sceptre":
        return (f'<path d="M186 330 L186 96" stroke="#3A2A1A" stroke-width="9"/><path d="M186 330 L186 96" stroke="{GOLD}" stroke-width="6"/>'
                + suit("karo", 174, 62, 24, CARD_RED, f'stroke="{GOLD}" stroke-width="9"') +
                f'<circle cx="186" cy="100" r="5" fill="url(#gold)"/>' + hand(186, 262) +
                f'<circle cx="56" cy="254" r="18" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
                f'<path d="M38 254 h36 M56 236 v36" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
                f'<path d="M56 226 v-14 M50 218 h12" stroke="url(#gold)" stroke-width="3"/>' + hand(56, 278))
    return ""


# Where each prop's hands are; an arm in the robe's colour reaches from the nearer shoulder.
PROP_HANDS = {
    "bow": [(26, 192)], "oak_branch": [(188, 246)], "axe": [(186, 250)], "halberd": [(38, 236)],
    "sword_up": [(190, 244)], "sword_across": [(70, 285)], "lute": [(150, 272)], "rose": [(72, 296)],
    "goblet": [(186, 222)], "coin": [(184, 212)], "fan": [(64, 268)], "orb_sceptre": [(56, 278), (186, 262)],
}
SHOULDERS = {-1: (72, 214), 1: (162, 214)}


def arms(prop_kind, robe):
    """A sleeve from the shoulder, bent at the elbow below the hand, which covers its end."""
    out = []
    for hx, hy in PROP_HANDS[prop_kind]:
        side = -1 if hx < CX else 1
        sx, sy = SHOULDERS[side]
        ex = min(max(hx + side * 16, 16), W - 16)
        ey = max(hy, sy) + 34
        path = f"M{sx} {sy} Q{ex} {ey} {hx} {hy + 6}"
        out.append(f'<path d="{path}" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="27" stroke-linecap="round"/>'
                   f'<path d="{path}" fill="none" stroke="{robe}" stroke-width="24" stroke-linecap="round"/>')
    return "".join(out)


COURTS = {
    # suit: {rank: (turn, hair, hair colour, beard, headwear, robe, front, trim, collar, prop, old)}
    "kreuz": {
        "j": (-3, "short", "#6B3E1F", "", "feather_cap", "#1E8A58", IVORY, GOLD, "lace", "bow", False),
        "q": (3, "braids", "#8A3B1C", "", "oak_coronet", FELT, "#F2E7C6", GOLD, "lace", "oak_branch", False),
        "k": (-2, "long", "#BDB6A8", "full", "fur_crown", FELT_SHADE, "#1E8A58", GOLD, "ermine", "axe", True),
    },
    "pik": {
        "j": (3, "short", "#2A2222", "moustache", "morion", "#2B3139", "#454E58", GOLD, "gorget", "halberd", False),
        "q": (-3, "long", "#1C1A1A", "", "tiara", INK, "#3A4450", "#C9CED3", "ruff", "sword_up", False),
        "k": (2, "short", "#4A4040", "pointed", "spike_crown", "#23282E", "#454E58", GOLD, "plate", "sword_across", True),
    },
    "herz": {
        "j": (-3, "curly", "#D9B25A", "", "beret", CARD_RED, IVORY, GOLD, "stripes", "lute", False),
        "q": (3, "bob", "#E1BF6A", "", "heart_crown", DEEP_RED, "#C3343B", GOLD, "ruff", "rose", False),
        "k": (-2, "short", "#9A4A22", "forked", "tall_crown", DEEP_RED, CARD_RED, GOLD, "ermine", "goblet", False),
    },
    "karo": {
        "j": (3, "short", "#3B2A1C", "", "flat_hat", "#C9A24A", DEEP_RED, GOLD_DARK, "lace", "coin", False),
        "q": (-3, "long", "#5A3A22", "", "diamond_tiara", "#B8922F", IVORY, DEEP_RED, "lace", "fan", False),
        "k": (2, "short", "#1C1A1A", "full", "imperial", "#C9A24A", DEEP_RED, GOLD_DARK, "ermine", "orb_sceptre", False),
    },
}

COMMON_DEFS = (gold_gradient("gold") +
               f'<linearGradient id="steel" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#E6E9EC"/>'
               f'<stop offset="0.5" stop-color="{STEEL}"/><stop offset="1" stop-color="{STEEL_DARK}"/></linearGradient>'
               f'<clipPath id="panel"><rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="9"/></clipPath>' + blur("soft", 3))


def in_blue(svg):
    """The diamonds' pictures wear the card reds as their suit's colour; the four-colour
    diamonds wear blue instead."""
    return svg.replace(CARD_RED, CARD_BLUE).replace(DEEP_RED, DEEP_BLUE)


def court(suit_name, rank, inks=SUIT_COLOUR, suffix=""):
    turn, hair, hair_colour, beard_style, hat, robe, front, trim, collar_kind, prop_kind, old = COURTS[suit_name][rank]
    bg_defs, bg = background(suit_name)
    figure = (hair_back(hair, hair_colour) + body(robe, front, trim) + neck() + collar(collar_kind) +
              arms(prop_kind, robe) + head(turn, old=old) + beard(beard_style, hair_colour) + hair_front(hair, hair_colour) +
              headwear(hat) + emblem(suit_name, inks[suit_name]) + prop(prop_kind))
    shadow = f'<ellipse cx="{CX}" cy="{H - 10}" rx="100" ry="20" fill="#000000" fill-opacity="0.25" filter="url(#soft)"/>'
    body_svg = (f"<defs>{COMMON_DEFS}{bg_defs}</defs>{bg}{shadow}"
                f'<g clip-path="url(#panel)"><g transform="translate({CX} 180) scale(1.12) translate({-CX} -180)">{figure}</g></g>{frame()}')
    if suit_name == "karo" and inks["karo"] == CARD_BLUE:
        body_svg = in_blue(body_svg)
    names = {"j": "jack", "q": "queen", "k": "king"}
    return emit(f"{rank}_{suit_name}{suffix}", W / PX, H / PX, f'<g transform="scale({1 / PX})">{body_svg}</g>',
                f"The {names[rank]} of {suit_name}: the picture in the middle of the card.")


# Aces and the lucky card ------------------------------------------------------------------

def light_panel(inner=""):
    return (f'<radialGradient id="bg" cx="0.5" cy="0.45" r="0.7"><stop offset="0" stop-color="#FFFDF4"/>'
            f'<stop offset="1" stop-color="#EBDDB4"/></radialGradient>', f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="9" fill="url(#bg)"/>{inner}')


def rays(cx, cy, count, colour, opacity, long=170):
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        b = a + math.pi / count * 0.8
        out.append(f'<path d="M{cx} {cy} L{cx + long * math.cos(a):.1f} {cy + long * math.sin(a):.1f} '
                   f'L{cx + long * math.cos(b):.1f} {cy + long * math.sin(b):.1f} Z" fill="{colour}" fill-opacity="{opacity}"/>')
    return "".join(out)


def ace(suit_name, inks=SUIT_COLOUR, suffix=""):
    bg_defs, bg = light_panel()
    cy = 170
    if suit_name == "kreuz":
        wreath = ""
        for side in (-1, 1):
            for i in range(8):
                phi = math.radians(-62 + i * 19)
                x, y = CX + side * 82 * math.cos(phi), cy - 82 * math.sin(phi)
                wreath += (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="7" ry="15" fill="#2E9A5E" stroke="{FELT_SHADE}" '
                           f'transform="rotate({-side * math.degrees(phi) + side * 18:.0f} {x:.1f} {y:.1f})"/>')
        wreath = (f'<circle cx="{CX}" cy="{cy}" r="82" fill="none" stroke="#5A3A22" stroke-width="3"/>' + wreath +
                  "".join(f'<ellipse cx="{CX + dx}" cy="{cy + dy}" rx="5" ry="7" fill="#A87434" stroke="#5A3A22"/>' for dx, dy in [(-80, -20), (80, -20), (-56, 60), (56, 60)]) +
                  suit("karo", CX - 7, cy + 74, 14, "url(#gold)"))
        art = (rays(CX, cy, 24, GOLD, 0.12) + wreath + suit("kreuz", CX - 54, cy - 54, 108, inks["kreuz"]) +
               suit("kreuz", CX - 54, cy - 54, 108, "url(#shine)"))
    elif suit_name == "pik":
        scroll = (f'<path d="M{CX} {cy - 20} C{CX - 20} {cy} {CX - 28} {cy + 26} {CX - 8} {cy + 30} M{CX} {cy - 20} C{CX + 20} {cy} {CX + 28} {cy + 26} {CX + 8} {cy + 30}" '
                  f'fill="none" stroke="url(#gold)" stroke-width="3"/>'
                  f'<circle cx="{CX}" cy="{cy + 10}" r="9" fill="none" stroke="url(#gold)" stroke-width="3"/>'
                  + suit("pik", CX - 7, cy - 2, 14, "url(#gold)"))
        crown = (f'<path d="M{CX - 28} {cy - 80} L{CX - 32} {cy - 108} L{CX - 14} {cy - 92} L{CX} {cy - 116} L{CX + 14} {cy - 92} L{CX + 32} {cy - 108} L{CX + 28} {cy - 80} Z" fill="url(#gold)" stroke="{GOLD_DARK}"/>'
                 + gem(CX, cy - 88, 4, CARD_RED))
        flourish = "".join(f'<path d="M{CX} {cy + 74} C{CX + s * 30} {cy + 70} {CX + s * 70} {cy + 90} {CX + s * 84} {cy + 120} C{CX + s * 70} {cy + 104} {CX + s * 40} {cy + 92} {CX} {cy + 84} Z" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="0.8"/>' for s in (-1, 1))
        art = (rays(CX, cy, 24, GOLD, 0.14) + flourish + suit("pik", CX - 66, cy - 76, 132, inks["pik"]) +
               suit("pik", CX - 66, cy - 76, 132, "url(#shine)") + scroll + crown)
    elif suit_name == "herz":
        wings = ""
        for s in (-1, 1):
            for i, (length, drop) in enumerate([(96, -40), (86, -12), (72, 14), (56, 36)]):
                x0 = CX + s * 30
                wings += (f'<path d="M{x0} {cy - 6 + i * 6} C{x0 + s * length * 0.5} {cy + drop - 30} {x0 + s * length} {cy + drop - 20} {x0 + s * length} {cy + drop} '
                          f'C{x0 + s * length * 0.6} {cy + drop + 6} {x0 + s * 20} {cy + 10 + i * 6} {x0} {cy + 6 + i * 6} Z" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="0.8"/>')
        ribbon = (f'<path d="M{CX - 70} {cy + 92} L{CX + 70} {cy + 92} L{CX + 60} {cy + 110} L{CX + 70} {cy + 128} L{CX - 70} {cy + 128} L{CX - 60} {cy + 110} Z" fill="{DEEP_RED}" stroke="{GOLD}" stroke-width="2"/>'
                  + "".join(suit("herz", CX + dx - 6, cy + 104, 12, GOLD_LIGHT) for dx in (-30, 0, 30)))
        art = wings + suit("herz", CX - 52, cy - 56, 104, inks["herz"]) + suit("herz", CX - 52, cy - 56, 104, "url(#shine)") + ribbon
    else:
        facets = (f'<path d="M{CX} {cy - 60} L{CX + 20} {cy} L{CX} {cy + 60} L{CX - 20} {cy} Z" fill="#FFFFFF" fill-opacity="0.16"/>'
                  f'<path d="M{CX} {cy - 60} L{CX - 42} {cy} L{CX - 20} {cy} Z" fill="#FFFFFF" fill-opacity="0.3"/>'
                  f'<path d="M{CX} {cy + 60} L{CX + 42} {cy} L{CX + 20} {cy} Z" fill="#000000" fill-opacity="0.22"/>'
                  f'<path d="M{CX - 42} {cy} L{CX + 42} {cy}" stroke="#FFFFFF" stroke-opacity="0.35"/>')
        sparkles = "".join(f'<path d="M{x} {y - 9} L{x + 2} {y - 2} L{x + 9} {y} L{x + 2} {y + 2} L{x} {y + 9} L{x - 2} {y + 2} L{x - 9} {y} L{x - 2} {y - 2} Z" fill="{GOLD_LIGHT}" stroke="{GOLD_DARK}" stroke-width="0.6"/>'
                           for x, y in [(CX - 62, cy - 70), (CX + 66, cy - 54), (CX + 56, cy + 78), (CX - 58, cy + 66)])
        art = (rays(CX, cy, 32, GOLD, 0.3) + f'<circle cx="{CX}" cy="{cy}" r="92" fill="none" stroke="url(#gold)" stroke-width="3"/>'
               + suit("karo", CX - 60, cy - 60, 120, CARD_RED, f'stroke="{DEEP_RED}" stroke-width="2"') + facets + sparkles)
    body_svg = (f'<defs>{COMMON_DEFS}{bg_defs}<linearGradient id="shine" x1="0" y1="0" x2="0.3" y2="1">'
                f'<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.3"/><stop offset="0.45" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient></defs>'
                f'{bg}<g clip-path="url(#panel)">{art}</g>'
                f'<text x="{CX}" y="{H - 22}" text-anchor="middle" {SERIF} font-size="22" fill="{GOLD_DARK}" letter-spacing="6">TOLVIK</text>{frame()}')
    if suit_name == "karo" and inks["karo"] == CARD_BLUE:
        body_svg = in_blue(body_svg)
    return emit(f"a_{suit_name}{suffix}", W / PX, H / PX, f'<g transform="scale({1 / PX})">{body_svg}</g>',
                f"The ace of {suit_name}: the picture in the middle of the card.")


def lucky():
    cy = 150
    horseshoe = (f'<path d="M{CX - 50} {cy - 100} C{CX - 70} {cy - 20} {CX - 40} {cy + 40} {CX} {cy + 40} C{CX + 40} {cy + 40} {CX + 70} {cy - 20} {CX + 50} {cy - 100}" '
                 f'fill="none" stroke="url(#gold)" stroke-width="16" stroke-linecap="round"/>')
    nails = "".join(f'<circle cx="{CX + dx}" cy="{cy + dy}" r="2.4" fill="{GOLD_DARK}"/>' for dx, dy in [(-49, -86), (-54, -56), (-52, -26), (49, -86), (54, -56), (52, -26)])
    stars = "".join(f'<path d="M{x} {y - r} L{x + r * 0.25} {y - r * 0.25} L{x + r} {y} L{x + r * 0.25} {y + r * 0.25} L{x} {y + r} L{x - r * 0.25} {y + r * 0.25} L{x - r} {y} L{x - r * 0.25} {y - r * 0.25} Z" fill="{GOLD_LIGHT}"/>'
                    for x, y, r in [(30, 36, 11), (204, 44, 9), (26, 250, 8), (210, 236, 12), (58, 296, 6), (186, 300, 7)])
    ribbon = (f'<path d="M{CX - 96} 268 L{CX + 96} 268 L{CX + 84} 290 L{CX + 96} 312 L{CX - 96} 312 L{CX - 84} 290 Z" fill="{DEEP_RED}" stroke="url(#gold)" stroke-width="3"/>'
              + "".join(suit("lucky", CX + dx - 9, 281, 18, GOLD_LIGHT) for dx in (-52, 52))
              + "".join(f'<path d="M{CX + dx} {290 - r} L{CX + dx + r * 0.3} {290 - r * 0.3} L{CX + dx + r} 290 L{CX + dx + r * 0.3} {290 + r * 0.3} '
                        f'L{CX + dx} {290 + r} L{CX + dx - r * 0.3} {290 + r * 0.3} L{CX + dx - r} 290 L{CX + dx - r * 0.3} {290 - r * 0.3} Z" fill="url(#gold)"/>'
                        for dx, r in ((-20, 9), (0, 13), (20, 9))))
    art = (rays(CX, cy, 28, GOLD_LIGHT, 0.35, 260) + f'<circle cx="{CX}" cy="{cy}" r="88" fill="url(#halo)"/>' + horseshoe + nails +
           suit("lucky", CX - 64, cy - 66, 128, "none", f'stroke="{GOLD_LIGHT}" stroke-width="9"') +
           suit("lucky", CX - 64, cy - 66, 128, "#23A05E", f'stroke="{FELT_SHADE}" stroke-width="2"') +
           suit("lucky", CX - 64, cy - 66, 128, "url(#shine)") + stars + ribbon)
    body_svg = (f'<defs>{COMMON_DEFS}<radialGradient id="bg" cx="0.5" cy="0.42" r="0.75"><stop offset="0" stop-color="#2FB56E"/>'
                f'<stop offset="0.6" stop-color="{FELT}"/><stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>'
                f'<radialGradient id="halo"><stop offset="0" stop-color="{GOLD_LIGHT}" stop-opacity="0.9"/><stop offset="1" stop-color="{GOLD_LIGHT}" stop-opacity="0"/></radialGradient>'
                f'<linearGradient id="shine" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.35"/>'
                f'<stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient></defs>'
                f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="9" fill="url(#bg)"/>'
                f'<g clip-path="url(#panel)">{art}</g>{frame()}')
    return emit("l_lucky", W / PX, H / PX, f'<g transform="scale({1 / PX})">{body_svg}</g>',
                "The lucky card: a golden horseshoe over a four-leaf clover in a burst of light, no words.")


def main():
    names = [card_white(), card_mini_blank(), card_back()]
    names += [rank_symbol(rank) for rank in range(1, 16)]
    names += [suit_symbol(name) for name in SUITS + ["lucky"]]
    names += [big_numeral(rank) for rank in range(1, 11)]
    for name in SUITS:
        names += [court(name, rank) for rank in "jqk"] + [ace(name)]
    names.append(lucky())
    for name in FOUR_COLOUR_SUITS:
        names.append(suit_symbol(name, FOUR_COLOUR, FOUR_COLOUR_SUFFIX))
        names += [court(name, rank, FOUR_COLOUR, FOUR_COLOUR_SUFFIX) for rank in "jqk"]
        names.append(ace(name, FOUR_COLOUR, FOUR_COLOUR_SUFFIX))
    print(f"make-cards: wrote {len(names)} pictures into res/ (sources in tools/art/cards/)")


if __name__ == "__main__":
    main()

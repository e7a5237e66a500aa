#!/usr/bin/env python3
"""Draws the pictures of two side games as SVG (kept in tools/art/sidegames/) and rasterises
them into res/: for the card roulette the top of its wheel, the pointer, the bet board with its
red and black fields (and the green and blue ones of the four-colour cards), the glow of a chosen field and the focus rings; for find the queen the
cloth with its three card places, the glow under a picked card, its card back and the two
queens (composed from the card sources in tools/art/cards/). Needs rsvg-convert (Debian:
librsvg2-bin). Run from anywhere:

    python3 tools/art/make-side-game-art.py

Sizes are in layout units (a screen is 1280 x 720), rasterised at 1.5 pixels per unit; the
cards at 2 pixels per card unit (a card is 211 x 303 units), like the other cards.
"""

import math
import os
import re

from artlib import (CARD_BLUE, CARD_GREEN, CARD_RED, DEEP_BLUE, DEEP_RED, FELT, FELT_SHADE, GOLD,
                    GOLD_DARK, GOLD_LIGHT, HERE, INK, IVORY, RES, blur, gold_gradient, suit,
                    svg_document, write_and_rasterise)

SOURCES = os.path.join(HERE, "sidegames")
CARDS = os.path.join(HERE, "cards")
PX = 1.5
CARD_PX = 2
SERIF = 'font-family="DejaVu Serif" font-weight="bold"'

GLOSS = ('<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.38"/>'
         '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
DEFS = gold_gradient("gold") + GLOSS + blur("soft", 4) + blur("glow", 9, 60)


def focus_glow(x, y, width, height, radius):
    # The menus' focus glow (tools/art/make-menu-art.py): a soft wide gold line under a thin one.
    rect = f'x="{x}" y="{y}" width="{width}" height="{height}" rx="{radius}" fill="none" stroke="{GOLD_LIGHT}"'
    return f'<rect {rect} stroke-width="9" filter="url(#glow)"/><rect {rect} stroke-width="3"/>'


def emit(name, width, height, body, comment, scale=PX):
    svg = svg_document(round(width * scale), round(height * scale), width, height,
                       f"<defs>{DEFS}</defs>{body}", comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


# ---------------------------------------------------------------------------------------------
# The card roulette.

# The centre of the wheel's rim in the picture, and the radii of its parts. The game's cards run
# on a wider arc of their own (radius 1000 about a point 340 units lower), so they rise over the
# rim at the top and sink into the dark track towards the sides.
WHEEL_CX, WHEEL_CY = 640, 850


def ring(r_outer, r_inner, fill, extra=""):
    return (f'<path d="M{WHEEL_CX - r_outer} {WHEEL_CY} a{r_outer} {r_outer} 0 1 0 {2 * r_outer} 0 '
            f'a{r_outer} {r_outer} 0 1 0 {-2 * r_outer} 0 Z M{WHEEL_CX - r_inner} {WHEEL_CY} '
            f'a{r_inner} {r_inner} 0 1 1 {2 * r_inner} 0 a{r_inner} {r_inner} 0 1 1 {-2 * r_inner} 0 Z" '
            f'fill="{fill}" fill-rule="evenodd" {extra}/>')


def on_wheel(r, degrees):
    a = math.radians(degrees)
    return WHEEL_CX + r * math.sin(a), WHEEL_CY - r * math.cos(a)


def roulette_wheel():
    defs = ('<radialGradient id="rim" cx="640" cy="850" r="850" gradientUnits="userSpaceOnUse">'
            '<stop offset="0.9" stop-color="#5C0F11"/><stop offset="0.95" stop-color="#A9262B"/>'
            f'<stop offset="1" stop-color="#4A0B0F"/></radialGradient>'
            '<radialGradient id="track" cx="640" cy="850" r="780" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0.7" stop-color="#020805"/><stop offset="0.86" stop-color="{FELT_SHADE}"/>'
            '<stop offset="1" stop-color="#020805"/></radialGradient>'
            '<radialGradient id="disc" cx="640" cy="850" r="560" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0.6" stop-color="#1A9A60"/><stop offset="0.9" stop-color="{FELT}"/>'
            f'<stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>')
    studs = "".join(
        f'<circle cx="{x:.2f}" cy="{y:.2f}" r="6" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1"/>'
        for x, y in (on_wheel(808, 5.625 + 11.25 * i) for i in range(-16, 16)))
    spokes = "".join(
        f'<path d="M{on_wheel(120, d)[0]:.2f} {on_wheel(120, d)[1]:.2f} L{on_wheel(536, d)[0]:.2f} {on_wheel(536, d)[1]:.2f}" '
        f'stroke="{GOLD}" stroke-opacity="0.35" stroke-width="2"/>' for d in range(-90, 91, 15))
    emblems = "".join(
        suit(s, on_wheel(470, d)[0] - 16, on_wheel(470, d)[1] - 16, 32, GOLD, 'fill-opacity="0.45"')
        for s, d in zip(["pik", "herz", "kreuz", "karo", "pik", "herz", "kreuz"], range(-45, 46, 15)))
    body = (f"<defs>{defs}</defs>"
            f'<circle cx="{WHEEL_CX}" cy="{WHEEL_CY + 8}" r="846" fill="#000000" opacity="0.55" filter="url(#soft)"/>'
            + ring(842, 834, "url(#gold)") + ring(834, 782, "url(#rim)") + studs + ring(782, 772, "url(#gold)")
            + ring(772, 548, "url(#track)")
            + ring(548, 540, "url(#gold)")
            + f'<circle cx="{WHEEL_CX}" cy="{WHEEL_CY}" r="540" fill="url(#disc)"/>' + spokes + emblems
            + ring(420, 414, GOLD, 'fill-opacity="0.5"'))
    return emit("roulette_wheel", 1280, 760, body,
                "The top of the card roulette's wheel: gold rims round a deep red band with studs, the dark track "
                "the cards run on (radius 548 to 772) and the felt disc inside. 1280 x 760 units (down to the foot "
                "of a 4:3 window); the wheel's centre lies at (640, 850), the centre of the card under the pointer "
                "at (640, 190).")


def roulette_pointer():
    body = ('<path d="M8 6 H56 L32 90 Z" fill="#000000" opacity="0.5" filter="url(#soft)" transform="translate(0 4)"/>'
            f'<path d="M8 4 H56 L32 88 Z" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="2" stroke-linejoin="round"/>'
            f'<path d="M16 10 H48 L32 66 Z" fill="{GOLD_LIGHT}" fill-opacity="0.35"/>'
            f'<circle cx="32" cy="24" r="10" fill="{CARD_RED}" stroke="{GOLD_DARK}" stroke-width="2"/>'
            '<circle cx="29" cy="21" r="3.5" fill="#FFFFFF" fill-opacity="0.6"/>')
    return emit("roulette_pointer", 64, 96, body,
                "The roulette's pointer: a gold wedge with a red jewel pointing down; its tip at (32, 88).")


# The bet board, in its own units: the fields' part on the left, the start button's on the right
# behind a divider.
BOARD_W, BOARD_H, BOARD_DIVIDER = 1200, 232, 910


def roulette_board():
    w, h, d = BOARD_W, BOARD_H, BOARD_DIVIDER
    body = (f'<rect x="10" y="14" width="{w - 20}" height="{h - 20}" rx="26" fill="#000000" opacity="0.55" filter="url(#soft)"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="26" fill="url(#gold)"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="21" fill="{FELT_SHADE}"/>'
            f'<rect x="20" y="20" width="{w - 40}" height="{h - 40}" rx="16" fill="none" stroke="{GOLD}" stroke-opacity="0.55" stroke-width="1.5"/>'
            f'<path d="M40 116 H{d - 30}" stroke="{GOLD}" stroke-opacity="0.3" stroke-width="1.5"/>'
            f'<path d="M{d} 36 V{h - 36}" stroke="{GOLD}" stroke-opacity="0.55" stroke-width="2"/>')
    return emit("roulette_board", w, h, body,
                f"The roulette's bet board: a dark felt panel in a gold rim, {w} x {h} units, for two rows of five "
                f"fields (centres 172 units apart from x = 116, rows at y = 67 and 165) and, right of the divider "
                f"at x = {d}, the win and the start button.")


def roulette_fields():
    names = []
    # Green and blue are the clubs' and diamonds' fields while the four-colour cards are on.
    faces = {"red": ("#C3343B", CARD_RED, "#5C0F11"), "black": ("#3A3A3A", INK, "#050505"),
             "green": ("#2A9A4E", CARD_GREEN, "#06361A"), "blue": ("#3A68C8", CARD_BLUE, DEEP_BLUE)}
    for name, (top, mid, bottom) in faces.items():
        face = (f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
                f'<stop offset="0.55" stop-color="{mid}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
        body = (f"<defs>{face}</defs>"
                '<rect x="5" y="7" width="158" height="78" rx="14" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
                '<rect x="3" y="3" width="162" height="80" rx="14" fill="url(#gold)"/>'
                '<rect x="7" y="7" width="154" height="72" rx="11" fill="url(#face)"/>'
                f'<rect x="10" y="10" width="148" height="66" rx="9" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.3"/>'
                '<rect x="16" y="9" width="136" height="28" rx="10" fill="url(#gloss)"/>')
        names.append(emit(f"roulette_field_{name}", 168, 88, body,
                          f"A {name} field of the roulette's bet board in a gold rim, 168 x 88 units; the label goes on it."))
    body = (f'<rect x="28" y="28" width="160" height="80" rx="16" fill="{GOLD_LIGHT}" filter="url(#glow)"/>'
            f'<rect x="24" y="24" width="168" height="88" rx="16" fill="none" stroke="{GOLD_LIGHT}" stroke-width="4"/>')
    for word in ["herz", "karo", "pik", "kreuz"]:
        mark = (suit(word, 6, 8, 44, "#000000", 'opacity="0.45" filter="url(#soft)"')
                + suit(word, 4, 4, 44, IVORY, f'stroke="{GOLD}" stroke-width="4"'))
        names.append(emit(f"roulette_mark_{word}", 52, 52, mark,
                          "A suit on a field of the roulette's bet board: ivory in a thin gold line, 52 x 52 units."))
    names.append(emit("roulette_field_lit", 216, 136, body,
                      "The glow round the chosen field: gold light behind it, centred on the field."))
    # The keyboard focus looks as everywhere else: a light gold glow round the face.
    names.append(emit("roulette_field_focus", 196, 116, focus_glow(6, 6, 184, 104, 20),
                      "The keyboard focus on a field: a light gold glow round it, as on every screen."))
    names.append(emit("button_focus", 288, 120, focus_glow(6, 6, 276, 108, 54),
                      "The keyboard focus on a button of the side games: a light gold glow round its face, "
                      "as on every screen."))
    return names


# ---------------------------------------------------------------------------------------------
# Find the queen.

PLACES = [230, 480, 730]
PLACE_Y = 180
MAT_H = 418


def shuffle_mat():
    cloth = ('<radialGradient id="cloth" cx="0.5" cy="0.45" r="0.7"><stop offset="0" stop-color="#15844F"/>'
             f'<stop offset="0.7" stop-color="#0B5A36"/><stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>')
    places = "".join(
        f'<rect x="{x - 96}" y="{PLACE_Y - 133}" width="192" height="266" rx="16" fill="#000000" fill-opacity="0.18" '
        f'stroke="{GOLD}" stroke-opacity="0.6" stroke-width="2" stroke-dasharray="10 7"/>'
        + suit(s, x - 22, PLACE_Y + 150, 44, GOLD, 'fill-opacity="0.35"')
        for x, s in zip(PLACES, ["pik", "herz", "pik"]))
    body = (f"<defs>{cloth}</defs>"
            f'<rect x="10" y="16" width="940" height="{MAT_H - 24}" rx="34" fill="#000000" opacity="0.55" filter="url(#soft)"/>'
            f'<rect x="6" y="6" width="948" height="{MAT_H - 16}" rx="34" fill="url(#gold)"/>'
            f'<rect x="12" y="12" width="936" height="{MAT_H - 28}" rx="29" fill="url(#cloth)"/>'
            f'<rect x="22" y="22" width="916" height="{MAT_H - 48}" rx="22" fill="none" stroke="{GOLD}" stroke-opacity="0.5" stroke-width="1.5"/>'
            + places)
    return emit("shuffle_mat", 960, MAT_H, body,
                "Find the queen's cloth: bright felt in a gold rim with three dashed card places "
                f"(centres at x = 230, 480, 730 and y = {PLACE_Y} of its 960 x {MAT_H} units).")


def shuffle_card_glow():
    body = f'<rect x="30" y="30" width="169" height="242" rx="14" fill="{GOLD_LIGHT}" filter="url(#glow)"/>'
    return emit("shuffle_card_glow", 229, 302, body,
                "The glow under the picked card: gold light round a card of 169 x 242 units, centred on it.")


def card_emit(name, body, comment):
    svg = svg_document(211 * CARD_PX, 303 * CARD_PX, 211, 303, body, comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


def card_back_quorvane():
    lattice = "".join(
        f'<path d="M{x} {y - 8} L{x + 6} {y} L{x} {y + 8} L{x - 6} {y} Z" fill="none" stroke="{GOLD}" '
        f'stroke-opacity="0.3" stroke-width="0.9"/>'
        for y in range(18, 300, 16) for x in range(12 + (6 if (y // 16) % 2 else 0), 212, 12))
    body = ("<defs>" + gold_gradient("gold") +
            '<linearGradient id="ink" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2C2C30"/>'
            f'<stop offset="0.6" stop-color="{INK}"/><stop offset="1" stop-color="#050505"/></linearGradient>'
            '<radialGradient id="medal" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#B82E35"/>'
            '<stop offset="1" stop-color="#5C0F11"/></radialGradient>'
            '<clipPath id="inside"><rect x="12" y="12" width="187" height="279" rx="6"/></clipPath></defs>'
            '<rect x="0.75" y="0.75" width="209.5" height="301.5" rx="13" fill="url(#ink)" stroke="#000000" stroke-width="1.5"/>'
            '<rect x="6" y="6" width="199" height="291" rx="9" fill="none" stroke="url(#gold)" stroke-width="2.5"/>'
            f'<g clip-path="url(#inside)">{lattice}</g>'
            '<ellipse cx="105.5" cy="151.5" rx="54" ry="70" fill="url(#gold)"/>'
            '<ellipse cx="105.5" cy="151.5" rx="48" ry="64" fill="url(#medal)"/>'
            f'<ellipse cx="105.5" cy="151.5" rx="42" ry="58" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.5"/>'
            f'<text x="105.5" y="172" text-anchor="middle" {SERIF} font-size="64" fill="url(#gold)" '
            f'stroke="{GOLD_DARK}" stroke-width="1">Q</text>'
            + suit("herz", 97, 96, 17, IVORY) + suit("pik", 97, 190, 17, IVORY))
    return card_emit("card_back_quorvane", body,
                     "The back of the find-the-queen cards: ink with a fine gold lattice and the house's gold Q "
                     "on a red medallion, 211 x 303 units.")


def nested(source, prefix, x, y, w, h):
    """An SVG of tools/art/cards placed in a box, its ids made unique with a prefix."""
    with open(os.path.join(CARDS, source + ".svg"), encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<\?xml[^>]*\?>|<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
    text = re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{prefix}{m.group(1)})', text)
    text = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', text)
    text = re.sub(r'<svg ([^>]*?)width="[^"]*" height="[^"]*"',
                  lambda m: f'<svg {m.group(1)}x="{x}" y="{y}" width="{w}" height="{h}"', text, count=1)
    return text.strip()


def queen(name, suit_word, colour):
    corners = (f'<text x="30" y="44" text-anchor="middle" {SERIF} font-size="30" fill="{colour}">Q</text>'
               + suit(suit_word, 17, 50, 26, colour)
               + '<g transform="rotate(180 105.5 151.5)">'
               + f'<text x="30" y="44" text-anchor="middle" {SERIF} font-size="30" fill="{colour}" fill-opacity="0.7">Q</text>'
               + suit(suit_word, 17, 50, 26, colour, 'fill-opacity="0.7"') + '</g>')
    body = (nested("card_white", "w", 0, 0, 211, 303) + nested(f"q_{suit_word}", "q", 47, 65, 117, 173) + corners)
    return card_emit(name, body,
                     f"The queen of {'hearts' if suit_word == 'herz' else 'spades'} as one picture for find the queen: "
                     "the card face and the court picture of tools/art/cards with the corner marks, 211 x 303 units.")


def main():
    os.makedirs(SOURCES, exist_ok=True)
    made = [roulette_wheel(), roulette_pointer(), roulette_board()] + roulette_fields()
    made += [shuffle_mat(), shuffle_card_glow(), card_back_quorvane(),
             queen("card_queen_heart", "herz", CARD_RED), queen("card_queen_pik", "pik", INK)]
    for name in made:
        print(f"res/{name}.png")


if __name__ == "__main__":
    main()

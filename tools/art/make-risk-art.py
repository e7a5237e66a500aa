#!/usr/bin/env python3
"""Draws the pictures of the two risk ladders as SVG (kept in tools/art/risk/) and rasterises
them into res/: the ten rung pictures (card-shaped plaques the game draws through its card
slots at three quarters of a card), the plate each sits in, the needle's scale and needle,
and the gold light of the intro. Needs rsvg-convert (Debian: librsvg2-bin). Run from anywhere:

    python3 tools/art/make-risk-art.py

The rung pictures are in card units (211 x 303) at 1.25 pixels per unit: the game shows
them at 0.75 of a card, so they stay sharp up to full HD. The others are in layout units at
1.5 pixels per unit like the table's art.
"""

import base64
import math
import os

from artlib import (CARD_RED, DEEP_RED, FELT, FELT_SHADE, GOLD, GOLD_DARK, GOLD_LIGHT, HERE, INK, IVORY, RES, ROOT,
                    blur, gold_gradient, rasterise_text, suit, svg_document, write_and_rasterise)

SOURCES = os.path.join(HERE, "risk")
PX = 1.5
CARD_PX = 1.25
CARD_W, CARD_H = 211, 303

FACES = {
    "red": ('<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#B2282E"/>'
            f'<stop offset="0.55" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#4A0A0D"/></linearGradient>'),
    "felt": ('<radialGradient id="face" cx="0.5" cy="0.4" r="0.8"><stop offset="0" stop-color="#1FA468"/>'
             f'<stop offset="0.6" stop-color="{FELT}"/><stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>'),
    "smoke": ('<radialGradient id="face" cx="0.5" cy="0.4" r="0.8"><stop offset="0" stop-color="#6B6F72"/>'
              '<stop offset="0.6" stop-color="#3E4246"/><stop offset="1" stop-color="#1C1E20"/></radialGradient>'),
    "night": ('<radialGradient id="face" cx="0.5" cy="0.4" r="0.8"><stop offset="0" stop-color="#2E6A5A"/>'
              '<stop offset="0.6" stop-color="#163C35"/><stop offset="1" stop-color="#0A1D1A"/></radialGradient>'),
}
COMMON_DEFS = (gold_gradient("gold") + blur("soft", 4) + blur("glow", 10, 60) +
               '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.30"/>'
               '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>'
               f'<linearGradient id="ivory" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFBEF"/>'
               f'<stop offset="1" stop-color="#E6DCC0"/></linearGradient>')


def emit(name, width, height, body, comment, scale=PX, defs=""):
    svg = svg_document(round(width * scale), round(height * scale), width, height,
                       f"<defs>{COMMON_DEFS}{defs}</defs>{body}", comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


def gold_text(text, x, y, size, stroke=2.5):
    """Numbers in the title's look: gold, a dark edge and a soft shadow."""
    font = f'font-family="DejaVu Sans" font-weight="bold" font-size="{size}" text-anchor="middle"'
    return (f'<text x="{x}" y="{y + 4}" {font} fill="#000000" opacity="0.55" filter="url(#soft)">{text}</text>'
            f'<text x="{x}" y="{y}" {font} fill="url(#gold)" stroke="#2B1D05" stroke-width="{stroke}" '
            f'paint-order="stroke">{text}</text>')


def plaque(face, body):
    """A card-shaped plaque: the face in a gold rim with a thin inner line and a gloss."""
    w, h, r = CARD_W, CARD_H, 16
    return (f'<rect x="0" y="0" width="{w}" height="{h}" rx="{r}" fill="url(#gold)"/>'
            f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="{r - 4}" fill="url(#face)"/>'
            f'<g clip-path="url(#inside)">{body}</g>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="{r - 8}" fill="none" stroke="{GOLD_LIGHT}" '
            f'stroke-opacity="0.45" stroke-width="1.5"/>'
            f'<path d="M12 30 Q12 12 30 12 H{w - 30} Q{w - 12} 12 {w - 12} 30 V92 Q{w / 2} 70 12 92 Z" fill="url(#gloss)"/>'
            f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{r}" fill="none" stroke="{GOLD_DARK}"/>')


def card_picture(name, face, body, comment):
    defs = FACES[face] + f'<clipPath id="inside"><rect x="5" y="5" width="{CARD_W - 10}" height="{CARD_H - 10}" rx="12"/></clipPath>'
    return emit(name, CARD_W, CARD_H, plaque(face, body), comment, CARD_PX, defs)


def chip(cx, cy, r, colour, edge):
    """A chip seen from the side at a slant: an ellipse with its rim and stripes."""
    return (f'<ellipse cx="{cx}" cy="{cy + 5}" rx="{r}" ry="{r * 0.38}" fill="{edge}"/>'
            f'<rect x="{cx - r}" y="{cy}" width="{2 * r}" height="5" fill="{edge}"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r * 0.38}" fill="{colour}" stroke="{edge}" stroke-width="1"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.62}" ry="{r * 0.23}" fill="none" stroke="{IVORY}" '
            f'stroke-width="2.2" stroke-dasharray="4 5"/>')


def chip_stack(cx, base, count, colour="#C3343B", edge="#4A0A0D"):
    return "".join(chip(cx, base - i * 8, 26, colour, edge) for i in range(count))


def mini_card(x, y, w, h, rank, suit_name, angle=0, back=False):
    """A small playing card for the side-game pictures."""
    transform = f'transform="rotate({angle} {x + w / 2} {y + h})"'
    shadow = f'<rect x="{x + 2}" y="{y + 4}" width="{w}" height="{h}" rx="7" fill="#000000" opacity="0.45" filter="url(#soft)"/>'
    if back:
        face = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="7" fill="{DEEP_RED}" stroke="{GOLD}" stroke-width="2"/>'
                f'<rect x="{x + 6}" y="{y + 6}" width="{w - 12}" height="{h - 12}" rx="4" fill="none" stroke="{GOLD_LIGHT}" '
                f'stroke-opacity="0.6" stroke-dasharray="3 3"/>'
                + suit("karo", x + w / 2 - 9, y + h / 2 - 9, 18, GOLD))
    else:
        colour = CARD_RED if suit_name in ("herz", "karo") else INK
        face = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="7" fill="url(#ivory)" stroke="{GOLD}" stroke-width="1.5"/>'
                f'<text x="{x + 9}" y="{y + 22}" font-family="DejaVu Sans" font-weight="bold" font-size="19" fill="{colour}">{rank}</text>'
                + suit(suit_name, x + 5, y + 27, 16, colour)
                + suit(suit_name, x + w / 2 - 17, y + h / 2 - 12, 34, colour))
    return f'<g {transform}>{shadow}{face}</g>'


def arrow(cx, tip, length, up, colour, edge):
    d = -1 if up else 1
    head = 26
    return (f'<path d="M{cx} {tip} L{cx + 26} {tip - d * head} L{cx + 11} {tip - d * head} L{cx + 11} {tip - d * length} '
            f'L{cx - 11} {tip - d * length} L{cx - 11} {tip - d * head} L{cx - 26} {tip - d * head} Z" fill="{colour}" '
            f'stroke="{edge}" stroke-width="2" stroke-linejoin="round"/>')


def burst(cx, cy, r, opacity):
    rays = "".join(f'<path d="M{cx} {cy} L{cx + r * math.cos(a - 0.09):.1f} {cy + r * math.sin(a - 0.09):.1f} '
                   f'L{cx + r * math.cos(a + 0.09):.1f} {cy + r * math.sin(a + 0.09):.1f} Z"/>'
                   for a in [k * math.pi / 8 for k in range(16)])
    return f'<g fill="{GOLD_LIGHT}" fill-opacity="{opacity}">{rays}</g>'


def star(cx, cy, outer, inner):
    points = " ".join(f"{cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5):.2f},"
                      f"{cy - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5):.2f}" for i in range(10))
    return (f'<polygon points="{points}" fill="#000000" opacity="0.5" filter="url(#soft)" transform="translate(0 4)"/>'
            f'<polygon points="{points}" fill="url(#gold)" stroke="#2B1D05" stroke-width="2" stroke-linejoin="round"/>')


def loss_picture(name):
    # A chip broken in two over a grey ground: nothing is left.
    left = (f'<g transform="rotate(-14 90 170)">{chip(105, 170, 46, "#55595C", "#1E2022")}</g>')
    body = (burst(105, 150, 140, 0.05) +
            f'<g clip-path="url(#leftHalf)">{left}</g>'
            f'<g clip-path="url(#rightHalf)" transform="translate(10 10) rotate(12 120 170)">{chip(105, 170, 46, "#55595C", "#1E2022")}</g>'
            + gold_text("×0", 105, 105, 64) +
            f'<path d="M40 240 H171" stroke="{GOLD}" stroke-opacity="0.4" stroke-width="2"/>'
            + suit("pik", 93, 252, 24, GOLD, 'fill-opacity="0.6"'))
    defs_clip = ('<clipPath id="leftHalf"><path d="M0 0 H104 L96 150 L110 175 L98 303 H0 Z"/></clipPath>'
                 '<clipPath id="rightHalf"><path d="M104 0 H211 V303 H98 L110 175 L96 150 Z"/></clipPath>')
    return emit(name, CARD_W, CARD_H, plaque("smoke", body),
                "A risk ladder's loss picture: a grey plaque with a broken chip and x0.", CARD_PX,
                FACES["smoke"] + defs_clip +
                f'<clipPath id="inside"><rect x="5" y="5" width="{CARD_W - 10}" height="{CARD_H - 10}" rx="12"/></clipPath>')


def stake_picture(name, factor, chips):
    body = (burst(105, 120, 160, 0.08) + gold_text(f"×{factor}", 105, 138, 88, 3) +
            chip_stack(70, 252, chips) + chip_stack(140, 252, max(chips - 1, 1), "#1B1B1B", "#000000"))
    return card_picture(name, "red", body, f"The stake ladder's rung that sets the second multiplier to {factor}: "
                        "a red plaque with the gold factor over chip stacks.")


def gamble_picture():
    body = (burst(105, 140, 170, 0.14) + star(105, 135, 62, 26) +
            "".join(suit(s, x, y, 26, GOLD_LIGHT, 'fill-opacity="0.85"') for s, x, y in
                    [("herz", 22, 22), ("pik", 163, 22), ("kreuz", 22, 255), ("karo", 163, 255)]) +
            gold_text("?", 105, 152, 44, 2) +
            f'<path d="M70 230 L105 205 L140 230" fill="none" stroke="url(#gold)" stroke-width="9" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="M70 258 L105 233 L140 258" fill="none" stroke="url(#gold)" stroke-width="9" stroke-linecap="round" '
            f'stroke-linejoin="round" opacity="0.6"/>')
    return card_picture("risk1_gamble", "felt", body,
                        "The stake ladder's top rung: on to the side games. A gold star in a burst of light with "
                        "rising chevrons on felt.")


def roulette_picture():
    cx, cy, r = 105, 140, 74
    pockets = []
    for k in range(16):
        a0, a1 = 2 * math.pi * k / 16, 2 * math.pi * (k + 1) / 16
        colour = CARD_RED if k % 2 == 0 else INK
        if k == 0:
            colour = FELT
        pockets.append(f'<path d="M{cx} {cy} L{cx + r * math.sin(a0):.2f} {cy - r * math.cos(a0):.2f} '
                       f'A{r} {r} 0 0 1 {cx + r * math.sin(a1):.2f} {cy - r * math.cos(a1):.2f} Z" fill="{colour}"/>')
    body = (f'<circle cx="{cx}" cy="{cy + 5}" r="{r + 12}" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r + 12}" fill="url(#gold)"/>' + "".join(pockets) +
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55}" fill="#5A3A12" stroke="{GOLD_DARK}" stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.22}" fill="url(#gold)"/>'
            + "".join(f'<path d="M{cx} {cy} L{cx + r * 0.5 * math.cos(a):.2f} {cy + r * 0.5 * math.sin(a):.2f}" '
                      f'stroke="url(#gold)" stroke-width="4" stroke-linecap="round"/>' for a in [k * math.pi / 2 + 0.4 for k in range(4)]) +
            f'<circle cx="{cx + 48}" cy="{cy - 42}" r="8" fill="{IVORY}" stroke="#8A8A8A"/>'
            + chip_stack(105, 262, 2))
    return card_picture("risk2_roulette", "night", body, "The side-game ladder's roulette rung: a wheel with its ball.")


def blackjack_picture():
    body = (burst(105, 140, 160, 0.06) +
            mini_card(38, 58, 84, 120, "A", "pik", -12) + mini_card(90, 62, 84, 120, "K", "herz", 10) +
            gold_text("21", 105, 246, 58, 2.5))
    return card_picture("risk2_blackjack", "felt", body, "The side-game ladder's blackjack rung: an ace and a king, 21.")


def higher_lower_picture():
    body = (burst(105, 150, 160, 0.06) + mini_card(62, 90, 88, 126, "7", "herz") +
            arrow(32, 60, 92, True, "#2BB872", "#0A3A22") + arrow(179, 250, 92, False, CARD_RED, "#3A0708"))
    return card_picture("risk2_bigorsmall", "felt", body,
                        "The side-game ladder's higher-or-lower rung: a card between a rising and a falling arrow.")


def find_queen_picture():
    queen = (f'<g transform="rotate(0)">'
             f'<rect x="64" y="66" width="84" height="122" rx="7" fill="url(#ivory)" stroke="{GOLD}" stroke-width="1.5"/>'
             f'<text x="73" y="88" font-family="DejaVu Sans" font-weight="bold" font-size="19" fill="{CARD_RED}">Q</text>'
             + suit("herz", 69, 93, 16, CARD_RED) +
             f'<path d="M80 150 L84 118 L96 134 L106 112 L116 134 L128 118 L132 150 Z" fill="url(#gold)" stroke="{GOLD_DARK}" '
             f'stroke-width="1.5" stroke-linejoin="round"/>' + suit("herz", 96, 154, 20, CARD_RED) + '</g>')
    body = (burst(105, 140, 160, 0.07) + mini_card(26, 112, 70, 104, "", "pik", -12, True) +
            mini_card(115, 112, 70, 104, "", "pik", 12, True) +
            f'<rect x="66" y="70" width="84" height="122" rx="7" fill="#000000" opacity="0.45" filter="url(#soft)"/>' + queen +
            arrow(105, 214, 44, True, GOLD_LIGHT, GOLD_DARK))
    return card_picture("risk2_streetshuffle", "red", body,
                        "The side-game ladder's find-the-queen rung: the red queen lifted from between two backs.")


def plate():
    # 180 x 250 units; the picture (158 x 227) sits in its middle.
    body = (f'<rect x="4" y="8" width="172" height="240" rx="18" fill="#000000" opacity="0.55" filter="url(#soft)"/>'
            f'<rect x="2" y="2" width="176" height="244" rx="18" fill="url(#gold)"/>'
            f'<rect x="7" y="7" width="166" height="234" rx="14" fill="#0B120E"/>'
            f'<rect x="9" y="9" width="162" height="230" rx="12" fill="none" stroke="{GOLD_DARK}" stroke-opacity="0.7"/>')
    return emit("risk_plate", 180, 250, body, "The plate a rung picture sits in: a dark well in a gold rim, 180 x 250 units.")


def scale():
    # 440 x 210 units; the needle turns about (220, 200) from -70 degrees (0) to +70 (1).
    cx, cy = 220, 200

    def polar(r, v):
        a = math.radians(-70 + 140 * v) - math.pi / 2
        return cx + r * math.cos(a), cy + r * math.sin(a)

    def band(r0, r1, v0, v1, fill, extra=""):
        x0, y0 = polar(r1, v0)
        x1, y1 = polar(r1, v1)
        x2, y2 = polar(r0, v1)
        x3, y3 = polar(r0, v0)
        return (f'<path d="M{x0:.2f} {y0:.2f} A{r1} {r1} 0 0 1 {x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f} '
                f'A{r0} {r0} 0 0 0 {x3:.2f} {y3:.2f} Z" fill="{fill}" {extra}/>')

    def sector(r, spread, fill, extra=""):
        v0, v1 = -spread, 1 + spread
        x0, y0 = polar(r, v0)
        x1, y1 = polar(r, v1)
        return (f'<path d="M{cx} {cy + 8} L{x0:.2f} {y0:.2f} A{r} {r} 0 0 1 {x1:.2f} {y1:.2f} Z" '
                f'fill="{fill}" stroke-linejoin="round" {extra}/>')

    steps = 24
    loss = "".join(band(140, 178, i / steps, (i + 1) / steps + 0.002, "#4A4E52" if i % 2 == 0 else "#3A3D40")
                   for i in range(steps // 2))
    win = "".join(band(140, 178, i / steps, (i + 1) / steps + 0.002, CARD_RED if i % 2 == 0 else "#C3343B")
                  for i in range(steps // 2, steps))
    ticks = ""
    for k in range(21):
        v = k / 20
        r0 = 124 if k % 5 == 0 else 130
        x0, y0 = polar(r0, v)
        x1, y1 = polar(137, v)
        ticks += (f'<path d="M{x0:.2f} {y0:.2f} L{x1:.2f} {y1:.2f}" stroke="{GOLD_LIGHT}" stroke-opacity="0.8" '
                  f'stroke-width="{2.4 if k % 5 == 0 else 1.4}"/>')
    mx, my = polar(186, 0.5)
    mx0, my0 = polar(120, 0.5)
    lx, ly = polar(159, 0.22)
    hx, hy = polar(159, 0.78)
    body = (sector(196, 0.05, "#000000", 'opacity="0.5" filter="url(#soft)" transform="translate(0 5)"')
            + sector(196, 0.05, "url(#gold)") + sector(190, 0.045, "#120B0C")
            + band(140, 178, 0, 1, "none", f'stroke="{GOLD_DARK}" stroke-width="6"') + loss + win
            + band(178, 184, 0.5, 1, "url(#gold)") + ticks
            + f'<path d="M{mx0:.2f} {my0:.2f} L{mx:.2f} {my:.2f}" stroke="url(#gold)" stroke-width="4"/>'
            + suit("pik", lx - 12, ly - 12, 24, "#8A8E91")
            + suit("herz", hx - 12, hy - 12, 24, GOLD_LIGHT))
    return emit("risk_scale", 440, 210, body,
                "The risk ladder's scale, 440 x 210 units: a fan with a band, grey on its left half (the needle points "
                "at the loss) and red on its right half (it points at the next rung), turning about (220, 200) from "
                "-70 degrees (needle 0) to +70 (needle 1).")


def needle():
    body = (f'<path d="M14 4 L19 178 L9 178 Z" fill="#000000" opacity="0.45" filter="url(#soft)" transform="translate(2 3)"/>'
            f'<path d="M14 2 L19 178 L9 178 Z" fill="{IVORY}" stroke="#2B1D05" stroke-width="0.8"/>'
            f'<path d="M14 2 L14 178" stroke="{GOLD}" stroke-width="1.2"/>'
            f'<circle cx="14" cy="180" r="13" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
            f'<circle cx="11" cy="176" r="3.5" fill="#FFFFFF" fill-opacity="0.7"/>')
    return emit("risk_needle", 28, 196, body,
                "The risk ladder's needle, 28 x 196 units, pointing up; it turns about (14, 180), which goes on the "
                "scale's pivot.")


def light():
    body = (f'<radialGradient id="light" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="{GOLD_LIGHT}" stop-opacity="0.95"/>'
            f'<stop offset="0.45" stop-color="{GOLD}" stop-opacity="0.5"/><stop offset="1" stop-color="{GOLD}" stop-opacity="0"/>'
            '</radialGradient><rect x="0" y="0" width="240" height="300" fill="url(#light)"/>')
    return emit("risk_light", 240, 300, body,
                "The intro light behind the lit rung picture: a soft gold glow, 240 x 300 units.")


def focus_ring():
    # 280 x 104 units, centred on the focused button: a soft gold glow round a gold line.
    body = ('<rect x="14" y="14" width="252" height="76" rx="38" fill="none" stroke="' + GOLD_LIGHT + '" '
            'stroke-width="10" stroke-opacity="0.55" filter="url(#soft)"/>'
            '<rect x="14" y="14" width="252" height="76" rx="38" fill="none" stroke="url(#gold)" stroke-width="4"/>')
    return emit("risk_focus", 280, 104, body,
                "The keyboard focus round a ladder's button: a gold line in a soft glow, 280 x 104 units, centred.")


def contact_sheet(names):
    """docs/art-risk-sheet.png: the pictures above on the felt, at their sizes in layout units."""
    def image(name, x, y, w, h):
        with open(os.path.join(RES, name + ".png"), "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        return f'<image x="{x}" y="{y}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{data}"/>'
    w, h = CARD_W * 0.75, CARD_H * 0.75
    parts = [f'<rect width="1000" height="800" fill="{FELT}"/>']
    for i, name in enumerate(names[:10]):
        parts.append(image(name, 20 + (i % 5) * 195, 20 + (i // 5) * 250, w, h))
    parts += [image("risk_scale", 20, 540, 440, 210), image("risk_needle", 226, 560, 28, 196),
              image("risk_plate", 500, 520, 180, 250), image("risk_light", 700, 500, 240, 300),
              image("risk_focus", 700, 700, 280, 104)]
    out = os.path.join(ROOT, "docs", "art-risk-sheet.png")
    rasterise_text(svg_document(1000, 800, 1000, 800, "".join(parts)), out)


def main():
    names = [loss_picture("risk1_x0"), stake_picture("risk1_x2", 2, 2), stake_picture("risk1_x4", 4, 4),
             stake_picture("risk1_x5", 5, 5), gamble_picture(),
             loss_picture("risk2_x0"), roulette_picture(), blackjack_picture(), higher_lower_picture(),
             find_queen_picture(), plate(), scale(), needle(), light(), focus_ring()]
    contact_sheet(names)
    print("risk art:", " ".join(names), "and docs/art-risk-sheet.png")


if __name__ == "__main__":
    main()

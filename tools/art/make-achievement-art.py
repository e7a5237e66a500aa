#!/usr/bin/env python3
"""Draws the pictures of the achievements and the level-up as SVG (kept in
tools/art/achievements/) and rasterises them into res/:

- medals, medals_locked: the 36 medals in achievement order, six to a row in six rows, each
  in a cell of 128 x 128 units: a gold rosette round a face in the colour of its group (hands
  deep red, time night blue, money felt, gambles chip black, levels red), its emblem and two
  ribbon tails; the locked look is the same medal in dull steel and slate, its emblem faint.
- ach_card, ach_card_locked: the tile behind one achievement of the list (528 x 116 units).
- panel_achievement, panel_levelup: the pop-ups' panels, the result panels' shape and rim.
- focus_ring: the keyboard focus round a button of the layout library (272 x 104 units, the
  button's face centred in it), a soft gold glow with a bright line.
- levelup_badge: the large rosette of the level-up screen (240 x 240 units; the level goes in
  the middle, 120 across, on the red medal).

Needs rsvg-convert (Debian: librsvg2-bin). Run from anywhere:

    python3 tools/art/make-achievement-art.py
"""

import importlib.util
import math
import os

from artlib import (CARD_RED, DEEP_RED, FELT, FELT_SHADE, GOLD, GOLD_DARK, GOLD_LIGHT, HERE, INK,
                    IVORY, RES, blur, gold_gradient, suit, svg_document, write_and_rasterise)

SOURCES = os.path.join(HERE, "achievements")
PX = 1.5
CELL = 128
COLUMNS = 6

# The table's art script, for its panel (the result panels' rim and shadow).
_spec = importlib.util.spec_from_file_location("table_art", os.path.join(HERE, "make-table-art.py"))
table_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(table_art)
table_art.SOURCES = SOURCES

STEEL = ('<linearGradient id="steel" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#B4B9BF"/>'
         '<stop offset="0.45" stop-color="#7E848B"/><stop offset="1" stop-color="#41464C"/></linearGradient>')


def face_gradient(gid, light, mid, dark):
    return (f'<radialGradient id="{gid}" cx="0.42" cy="0.36" r="0.75"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="0.6" stop-color="{mid}"/><stop offset="1" stop-color="{dark}"/></radialGradient>')


# Groups: face colours (light, mid, dark) and ribbon colours.
GROUPS = {
    "hands": (("#C3343B", DEEP_RED, "#4A0B0F"), (DEEP_RED, GOLD)),
    "time": (("#2D5F8A", "#173A5A", "#07121C"), ("#173A5A", GOLD)),
    "money": (("#1A9A60", FELT, FELT_SHADE), (FELT, GOLD)),
    "gamble": (("#4A4A4A", "#222222", "#0A0A0A"), ("#222222", GOLD)),
    "level": (("#C3343B", DEEP_RED, "#4A0B0F"), (GOLD_DARK, DEEP_RED)),
}
LOCKED_FACE = ("#4A5058", "#2A2F35", "#15181C")


def text(x, y, value, size, fill, weight="bold", extra=""):
    return (f'<text x="{x}" y="{y}" text-anchor="middle" font-family="DejaVu Sans" font-weight="{weight}" '
            f'font-size="{size}" fill="{fill}" {extra}>{value}</text>')


def mini_card(x, y, angle, label, colour, w=34, h=48, back=False, pivot=(50, 104)):
    """A small card in the 100 x 100 emblem box, turned about the pivot."""
    body = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="{DEEP_RED if back else IVORY}" '
            f'stroke="{GOLD_DARK}" stroke-width="1.2"/>')
    if back:
        body += f'<rect x="{x + 4}" y="{y + 4}" width="{w - 8}" height="{h - 8}" rx="2" fill="none" stroke="{GOLD}" stroke-width="1.2"/>'
    elif label in ("herz", "karo", "pik", "kreuz"):
        body += suit(label, x + w / 2 - 8, y + h / 2 - 8, 16, colour)
    elif label:
        body += text(x + w / 2, y + h / 2 + 8, label, 24 if len(label) == 1 else 18, colour)
    return f'<g transform="rotate({angle} {pivot[0]} {pivot[1]})">{body}</g>'


def fan(labels, spread=17, colours=None, lift=None):
    n = len(labels)
    parts = []
    for i, label in enumerate(labels):
        angle = (i - (n - 1) / 2) * spread
        colour = (colours or [])[i] if colours else (CARD_RED if i % 2 == 0 else INK)
        dy = lift[i] if lift else 0
        parts.append(mini_card(33, 24 - dy, angle, label, colour))
    return "".join(parts)


def clock(label, fill=GOLD_LIGHT):
    ticks = "".join(f'<rect x="48.5" y="14" width="3" height="{8 if k % 3 == 0 else 5}" fill="{fill}" transform="rotate({k * 30} 50 50)"/>'
                    for k in range(12))
    return (f'<circle cx="50" cy="50" r="40" fill="none" stroke="{fill}" stroke-width="5"/>' + ticks +
            text(50, 60, label, 28, fill))


def big_text(label, fill=GOLD_LIGHT):
    size = {1: 62, 2: 54, 3: 42, 4: 34}.get(len(label), 30)
    return text(50, 50 + size * 0.36, label, size, fill, extra=f'stroke="{GOLD_DARK}" stroke-width="1"')


def star(label):
    points = " ".join(f"{50 + (46 if i % 2 == 0 else 20) * math.sin(i * math.pi / 5):.2f},"
                      f"{54 - (46 if i % 2 == 0 else 20) * math.cos(i * math.pi / 5):.2f}" for i in range(10))
    return (f'<polygon points="{points}" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.5"/>' +
            text(50, 64, label, 24, INK))


def ladder():
    rails = f'<path d="M30 96 L38 12 M70 96 L62 12" stroke="{GOLD_LIGHT}" stroke-width="6" stroke-linecap="round"/>'
    rungs = "".join(f'<path d="M{33 + k * 1.6} {82 - k * 17} H{67 - k * 1.6}" stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>' for k in range(4))
    return rails + rungs + suit("karo", 42, 0, 16, CARD_RED)


def wheel():
    segments = []
    for k in range(8):
        a0, a1 = k * math.pi / 4, (k + 1) * math.pi / 4
        segments.append(f'<path d="M50 50 L{50 + 40 * math.cos(a0):.2f} {50 + 40 * math.sin(a0):.2f} '
                        f'A40 40 0 0 1 {50 + 40 * math.cos(a1):.2f} {50 + 40 * math.sin(a1):.2f} Z" '
                        f'fill="{CARD_RED if k % 2 == 0 else INK}"/>')
    return ("".join(segments) + f'<circle cx="50" cy="50" r="40" fill="none" stroke="url(#gold)" stroke-width="5"/>'
            f'<circle cx="50" cy="50" r="11" fill="url(#gold)" stroke="{GOLD_DARK}"/>'
            f'<circle cx="50" cy="18" r="5" fill="{IVORY}"/>')


def arrows():
    up = f'<path d="M30 46 L30 26 L18 26 L38 4 L58 26 L46 26 L46 46 Z" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
    down = f'<path d="M54 54 L54 74 L42 74 L62 96 L82 74 L70 74 L70 54 Z" fill="{IVORY}" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
    return up + down


def crown():
    return (f'<path d="M14 70 L8 28 L32 48 L50 16 L68 48 L92 28 L86 70 Z" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="2"/>'
            f'<rect x="14" y="70" width="72" height="12" rx="3" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="2"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{CARD_RED}" stroke="{GOLD_LIGHT}"/>' for x, y in [(8, 28), (50, 16), (92, 28)])
            + f'<circle cx="50" cy="60" r="6" fill="{IVORY}"/>')


def hourglass():
    return (f'<path d="M26 10 H74 M26 90 H74" stroke="url(#gold)" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M32 14 C32 40 46 44 46 50 C46 56 32 60 32 86 H68 C68 60 54 56 54 50 C54 44 68 40 68 14 Z" '
            f'fill="none" stroke="{GOLD_LIGHT}" stroke-width="4"/>'
            f'<path d="M38 26 H62 C60 38 52 44 50 48 C48 44 40 38 38 26 Z M36 84 C38 70 50 66 50 66 C50 66 62 70 64 84 Z" fill="{IVORY}"/>')


def broken_dollar():
    return (big_text("$") + f'<path d="M18 86 L82 14" stroke="{CARD_RED}" stroke-width="9" stroke-linecap="round"/>')


def stacked_backs(n):
    return "".join(mini_card(22 + i * 7, 14 + i * 6, 0, "", GOLD, w=34, h=48, back=True) for i in range(n))


def queen_game():
    return (mini_card(8, 30, -8, "", GOLD, w=28, h=42, back=True) + mini_card(64, 30, 8, "", GOLD, w=28, h=42, back=True) +
            mini_card(33, 20, 0, "Q", CARD_RED, w=34, h=50))


def clover():
    return suit("lucky", 8, 6, 84, "#2BB872", f'stroke="{GOLD_LIGHT}" stroke-width="2.5"')


R, K = CARD_RED, INK
# Per achievement: group and emblem (drawn in a 100 x 100 box).
EMBLEMS = [
    ("money", broken_dollar()),
    ("gamble", ladder()),
    ("money", stacked_backs(5)),
    ("time", clock("30")),
    ("time", clock("10")),
    ("gamble", big_text("×4")),
    ("gamble", big_text("×5")),
    ("hands", fan(["J", "J"], spread=26, colours=[R, K])),
    ("hands", fan(["K", "K", "7", "7"], colours=[R, K, R, K])),
    ("hands", fan(["Q", "Q", "Q"], colours=[R, K, R])),
    ("hands", fan(["A", "A", "A", "K", "K"], spread=13, colours=[R, K, R, K, R])),
    ("hands", fan(["5", "6", "7", "8", "9"], spread=13, colours=[K, R, K, R, K], lift=[0, 4, 8, 12, 16])),
    ("hands", fan(["9", "9", "9", "9"], colours=[R, K, R, K])),
    ("hands", fan(["A", "A", "A", "A"], spread=16, colours=[K, R, K, R]) + f'<circle cx="50" cy="52" r="47" fill="none" stroke="{GOLD_LIGHT}" stroke-width="2" stroke-dasharray="3 5"/>'),
    ("hands", fan(["herz"] * 5, spread=13, colours=[R] * 5)),
    ("hands", crown()),
    ("hands", clover()),
    ("time", clock("45")),
    ("time", hourglass()),
    ("money", big_text("15K")),
    ("money", big_text("20K")),
    ("money", big_text("100K")),
    ("money", big_text("250K")),
    ("money", big_text("1M")),
    ("gamble", wheel()),
    ("gamble", big_text("21")),
    ("gamble", arrows()),
    ("gamble", queen_game()),
] + [("level", star(str(level))) for level in (10, 15, 20, 30, 40, 50, 75, 99)]


def rosette(cx, cy, r_out, r_in, points, fill, stroke):
    outline = " ".join(f"{cx + (r_out if i % 2 == 0 else r_in) * math.sin(i * math.pi / points):.2f},"
                       f"{cy - (r_out if i % 2 == 0 else r_in) * math.cos(i * math.pi / points):.2f}" for i in range(2 * points))
    return f'<polygon points="{outline}" fill="{fill}" stroke="{stroke}" stroke-width="1"/>'


def ribbon(x, y, colour, edge, flip):
    s = -1 if flip else 1
    return (f'<path d="M{x} {y} L{x - s * 16} {y + 38} L{x - s * 7} {y + 32} L{x - s * 2} {y + 42} L{x + s * 12} {y + 4} Z" '
            f'fill="{colour}" stroke="{edge}" stroke-width="1.5"/>')


def medal(index, group, emblem, locked):
    face, (ribbon_colour, ribbon_edge) = GROUPS[group]
    ox, oy = (index % COLUMNS) * CELL, (index // COLUMNS) * CELL
    fid = f"face{index}"
    if locked:
        face = LOCKED_FACE
        ribbon_colour, ribbon_edge = "#3A3F45", "#6A7077"
    rim = "url(#steel)" if locked else "url(#gold)"
    rim_edge = "#2A2E33" if locked else GOLD_DARK
    emblem_group = (f'<g transform="translate(36 28) scale(0.56)" opacity="0.45" filter="url(#grey)">{emblem}</g>' if locked
                    else f'<g transform="translate(36 28) scale(0.56)">{emblem}</g>')
    return (f'<g transform="translate({ox} {oy})"><defs>{face_gradient(fid, *face)}</defs>'
            f'<circle cx="64" cy="60" r="50" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            + ribbon(48, 84, ribbon_colour, ribbon_edge, False) + ribbon(80, 84, ribbon_colour, ribbon_edge, True)
            + rosette(64, 56, 50, 45, 24, rim, rim_edge)
            + f'<circle cx="64" cy="56" r="39" fill="url(#{fid})" stroke="{rim_edge}" stroke-width="1.5"/>'
            f'<circle cx="64" cy="56" r="35" fill="none" stroke="{"#8A9098" if locked else GOLD_LIGHT}" stroke-opacity="0.6" stroke-width="1"/>'
            + emblem_group
            + f'<path d="M40 36 Q64 18 88 36" fill="none" stroke="#FFFFFF" stroke-opacity="{0.1 if locked else 0.22}" stroke-width="7" stroke-linecap="round"/>'
            '</g>')


def emit(name, width, height, body, comment, extra_defs=""):
    defs = gold_gradient("gold") + STEEL + blur("soft", 3) + extra_defs
    svg = svg_document(round(width * PX), round(height * PX), width, height, f"<defs>{defs}</defs>{body}", comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


def medals():
    assert len(EMBLEMS) == 36
    grey = ('<filter id="grey"><feColorMatrix type="saturate" values="0"/></filter>')
    size = CELL * COLUMNS
    earned = "".join(medal(i, g, e, False) for i, (g, e) in enumerate(EMBLEMS))
    locked = "".join(medal(i, g, e, True) for i, (g, e) in enumerate(EMBLEMS))
    return [emit("medals", size, size, earned,
                 "The 36 achievement medals, earned, in achievement order: six to a row, each in a cell of 128 x 128 units.", grey),
            emit("medals_locked", size, size, locked,
                 "The 36 achievement medals not yet earned: the same places, dull steel and slate, the emblem faint.", grey)]


TILE_W, TILE_H = 528, 116


def cards():
    w, h = TILE_W, TILE_H

    def card(earned):
        fill = ('<linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
                + (f'<stop offset="0" stop-color="#13804F"/><stop offset="1" stop-color="{FELT_SHADE}"/>' if earned
                   else '<stop offset="0" stop-color="#1E2A25"/><stop offset="1" stop-color="#0E1512"/>')
                + '</linearGradient>')
        rim = "url(#gold)" if earned else "#5A6560"
        return (f'<defs>{fill}</defs>'
                f'<rect x="6" y="10" width="{w - 12}" height="{h - 14}" rx="18" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
                f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="18" fill="url(#tile)" stroke="{rim}" stroke-width="{3 if earned else 2}"/>'
                f'<rect x="11" y="11" width="{w - 22}" height="{h - 26}" rx="13" fill="none" stroke="{GOLD if earned else "#7A8580"}" '
                f'stroke-opacity="{0.45 if earned else 0.25}" stroke-width="1"/>')
    size = f"{w} x {h} units (the tile {w - 8} x {h - 12} from (4, 4))"
    return [emit("ach_card", w, h, card(True), f"The tile of an earned achievement in the list, {size}."),
            emit("ach_card_locked", w, h, card(False), f"The tile of an achievement not yet earned, {size}: dark, its line dull.")]


def panels():
    fade_h = (f'<linearGradient id="goldH" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{GOLD}" stop-opacity="0"/>'
              f'<stop offset="0.5" stop-color="{GOLD_LIGHT}"/><stop offset="1" stop-color="{GOLD}" stop-opacity="0"/></linearGradient>')
    glow = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF3C4" stop-opacity="0.5"/>'
            '<stop offset="1" stop-color="#FFF3C4" stop-opacity="0"/></radialGradient>')
    rays = "".join(f'<path d="M416 181 L{416 + 560 * math.cos(a):.1f} {181 + 560 * math.sin(a):.1f} L{416 + 560 * math.cos(a + 0.07):.1f} {181 + 560 * math.sin(a + 0.07):.1f} Z" '
                   f'fill="{GOLD_LIGHT}" fill-opacity="0.08"/>' for a in [k * math.pi / 16 for k in range(32)])
    clip = '<clipPath id="clipPanel"><rect x="16" y="12" width="800" height="520" rx="28"/></clipPath>'
    corner = table_art.corner_suits(0.5)
    achievement_fill = ('<radialGradient id="ach" cx="0.5" cy="0.4" r="0.8"><stop offset="0" stop-color="#1A9A60"/>'
                        f'<stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>')
    level_fill = ('<radialGradient id="lvl" cx="0.5" cy="0.4" r="0.8"><stop offset="0" stop-color="#A3262C"/>'
                  '<stop offset="1" stop-color="#2B0507"/></radialGradient>')
    accent = f'<g clip-path="url(#clipPanel)">{rays}<ellipse cx="416" cy="181" rx="240" ry="170" fill="url(#glow)"/></g>{clip}{corner}'
    return [table_art.panel("panel_achievement", fade_h + glow + achievement_fill, "url(#ach)", accent,
                            "The achievement pop-up's panel, 832 x 552 units (the panel 800 x 520 from (16, 12)): felt with gold rays "
                            "from behind the medal (416, 181) and a title band."),
            table_art.panel("panel_levelup", fade_h + glow + level_fill, "url(#lvl)", accent,
                            "The level-up panel, 832 x 552 units: deep red with gold rays from behind the badge (416, 181) and a title band.")]


def levelup_badge():
    body = (f'<g transform="translate(120 156) scale(1.8) translate(-64 -92)">{ribbon(48, 92, DEEP_RED, GOLD, False)}'
            f'{ribbon(80, 92, DEEP_RED, GOLD, True)}</g>'
            f'<circle cx="120" cy="112" r="100" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            + rosette(120, 108, 104, 92, 32, "url(#gold)", GOLD_DARK)
            + f'<circle cx="120" cy="108" r="84" fill="url(#redFace)" stroke="{GOLD_DARK}" stroke-width="2"/>'
            f'<circle cx="120" cy="108" r="76" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.6" stroke-width="1.5"/>'
            + "".join(f'<g transform="rotate({a} 120 108)"><path d="M120 30 l4 8 l-4 4 l-4 -4 Z" fill="{GOLD_LIGHT}"/></g>' for a in range(0, 360, 30))
            + f'<path d="M70 72 Q120 40 170 72" fill="none" stroke="#FFFFFF" stroke-opacity="0.22" stroke-width="12" stroke-linecap="round"/>')
    red = ('<radialGradient id="redFace" cx="0.42" cy="0.36" r="0.75"><stop offset="0" stop-color="#C3343B"/>'
           f'<stop offset="0.6" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#4A0B0F"/></radialGradient>')
    return [emit("levelup_badge", 240, 240, body,
                 "The level-up screen's badge, 240 x 240 units: a gold rosette round a red medal with two ribbons; "
                 "the level number goes in the middle of the medal (centre (120, 108), 150 across).", red)]


def focus_ring():
    # The library's button face is a pill of 240 x 72 units; the ring lies 8 units outside it.
    body = ('<rect x="8" y="8" width="256" height="88" rx="44" fill="none" stroke="#FFE9A8" stroke-width="10" '
            'stroke-opacity="0.45" filter="url(#soft)"/>'
            f'<rect x="8" y="8" width="256" height="88" rx="44" fill="none" stroke="{GOLD_LIGHT}" stroke-width="3.5"/>')
    return [emit("focus_ring", 272, 104, body,
                 "The keyboard focus round a library button, 272 x 104 units: the button's 240 x 72 face "
                 "sits in its middle, the ring 8 units outside it.")]


def main():
    names = medals() + cards() + panels() + levelup_badge() + focus_ring()
    print(f"make-achievement-art: wrote {len(names)} pictures into res/ (sources in tools/art/achievements/)")


if __name__ == "__main__":
    main()

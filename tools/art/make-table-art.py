#!/usr/bin/env python3
"""Draws the pictures of the poker table and its screens as SVG (kept in tools/art/table/)
and rasterises them into res/: the felt, the reel frames, the hold and play buttons, the win
lamps, the bet slider, the status bar with its frustometer and level badge, the panels of
the winning table and the result screens, coins and chips, and the shapes of the screen
transitions. Needs rsvg-convert (Debian: librsvg2-bin). Run from anywhere:

    python3 tools/art/make-table-art.py

Sizes are in layout units (a screen is 1280 x 720); pictures are rasterised at 1.5 pixels
per unit like the rest of the game's art, the transition shapes at 4 (they are scaled up
to cover the screen).
"""

import math
import os

from artlib import (CARD_RED, DEEP_RED, FELT, FELT_SHADE, GOLD, GOLD_DARK, GOLD_LIGHT, HERE,
                    INK, IVORY, RES, blur, gold_gradient, suit, svg_document, write_and_rasterise)

SOURCES = os.path.join(HERE, "table")
PX = 1.5

RED_FACE = ('<linearGradient id="redFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C3343B"/>'
            f'<stop offset="0.55" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#5C0F11"/></linearGradient>')
RED_FACE_DOWN = ('<linearGradient id="redFaceDown" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5C0F11"/>'
                 f'<stop offset="0.5" stop-color="#7A1618"/><stop offset="1" stop-color="#9E2328"/></linearGradient>')
GREEN_FACE = ('<linearGradient id="greenFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2BB872"/>'
              f'<stop offset="0.55" stop-color="{FELT}"/><stop offset="1" stop-color="#053520"/></linearGradient>')
GREEN_FACE_DOWN = ('<linearGradient id="greenFaceDown" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#053520"/>'
                   f'<stop offset="0.5" stop-color="#0A5A37"/><stop offset="1" stop-color="#139058"/></linearGradient>')
GLOSS = ('<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.42"/>'
         '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
FELT_RADIAL = ('<radialGradient id="felt" cx="0.5" cy="0.4" r="0.75"><stop offset="0" stop-color="#1A9A60"/>'
               f'<stop offset="0.55" stop-color="{FELT}"/><stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>')
DEFS = gold_gradient("gold") + RED_FACE + RED_FACE_DOWN + GREEN_FACE + GREEN_FACE_DOWN + GLOSS + FELT_RADIAL + blur("soft", 4)


def emit(name, width, height, body, comment, scale=PX):
    svg = svg_document(round(width * scale), round(height * scale), width, height,
                       f"<defs>{DEFS}</defs>{body}", comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


def shadowed(shape_rect, dy=3):
    x, y, w, h, r = shape_rect
    return f'<rect x="{x + 1}" y="{y + dy}" width="{w - 2}" height="{h}" rx="{r}" fill="#000000" opacity="0.5" filter="url(#soft)"/>'


def pill(x, y, w, h, face, down=False, rim="url(#gold)"):
    """A button face in a gold rim: the look of the game's buttons at any size."""
    r = h / 2
    inset = 4.5
    parts = [] if down else [shadowed((x, y, w, h, r))]
    parts += [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{rim}"/>',
              f'<rect x="{x + inset}" y="{y + inset}" width="{w - 2 * inset}" height="{h - 2 * inset}" rx="{r - inset}" '
              f'fill="{face}" stroke="#3A0708" stroke-opacity="0.6"/>',
              f'<rect x="{x + inset + 2.5}" y="{y + inset + 2.5}" width="{w - 2 * inset - 5}" height="{h - 2 * inset - 5}" '
              f'rx="{r - inset - 2.5}" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.35"/>']
    if not down:
        parts.append(f'<rect x="{x + r * 0.5}" y="{y + inset + 1}" width="{w - r}" height="{(h - 2 * inset) * 0.42}" '
                     f'rx="{(h - 2 * inset) * 0.21}" fill="url(#gloss)"/>')
    return "".join(parts)


# ---------------------------------------------------------------------------------------------
# The table.

def table_felt():
    # 1280 x 960 units: the 16:9 area is the middle 720 (y 120 .. 840).
    weave = ('<pattern id="weave" width="26" height="26" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">'
             '<path d="M0 0 H26 M0 0 V26" stroke="#FFFFFF" stroke-opacity="0.035" stroke-width="1.4"/></pattern>'
             '<radialGradient id="lamp" cx="50%" cy="38%" r="55%"><stop offset="0" stop-color="#FFF6D8" stop-opacity="0.14"/>'
             '<stop offset="1" stop-color="#FFF6D8" stop-opacity="0"/></radialGradient>'
             '<radialGradient id="vignette" cx="50%" cy="50%" r="72%"><stop offset="0.55" stop-color="#000000" stop-opacity="0"/>'
             '<stop offset="1" stop-color="#000000" stop-opacity="0.55"/></radialGradient>'
             '<linearGradient id="rail" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6E1419"/>'
             '<stop offset="0.5" stop-color="#4A0B0F"/><stop offset="1" stop-color="#2B0507"/></linearGradient>')
    corner_suits = "".join(suit(s, x, y, 30, GOLD, 'fill-opacity="0.5"') for s, x, y in
                           [("pik", 92, 224), ("herz", 1158, 224), ("karo", 92, 706), ("kreuz", 1158, 706)])
    emblem = "".join(suit(s, 640 + 40 * math.cos(a) - 11, 770 + 40 * math.sin(a) * 0.45 - 11, 22, GOLD, 'fill-opacity="0.18"')
                     for s, a in zip(["pik", "herz", "karo", "kreuz"], [math.pi * 1.5, 0, math.pi * 0.5, math.pi]))
    body = (f"<defs>{weave}</defs>"
            '<rect width="1280" height="960" fill="url(#felt)"/>'
            '<rect width="1280" height="960" fill="url(#weave)"/>'
            '<rect width="1280" height="960" fill="url(#lamp)"/>'
            # The printed lines of the table round the play area, under the status bar.
            f'<rect x="60" y="196" width="1160" height="610" rx="60" fill="none" stroke="{GOLD}" stroke-opacity="0.55" stroke-width="3"/>'
            f'<rect x="74" y="210" width="1132" height="582" rx="48" fill="none" stroke="{GOLD}" stroke-opacity="0.28" stroke-width="1.5"/>'
            + corner_suits + emblem +
            f'<ellipse cx="640" cy="770" rx="72" ry="30" fill="none" stroke="{GOLD}" stroke-opacity="0.16" stroke-width="2"/>'
            '<rect width="1280" height="960" fill="url(#vignette)"/>'
            # The rail: deep red padding at the top and bottom of the visible table.
            '<rect x="-10" y="880" width="1300" height="90" fill="url(#rail)"/>'
            f'<rect x="-10" y="878" width="1300" height="5" fill="url(#gold)"/>'
            '<rect x="-10" y="-10" width="1300" height="90" fill="url(#rail)"/>'
            f'<rect x="-10" y="77" width="1300" height="5" fill="url(#gold)"/>')
    return emit("table_felt", 1280, 960, body,
                "The poker table's background: felt with printed gold lines and the rail above and below. "
                "1280 x 960 units, placed at y = -120 so that its middle 720 fill a 16:9 screen.")


def reel_frame():
    # 247 x 343 units; the card window (211 x 303) starts at (18, 20).
    body = (f'<rect x="4" y="8" width="239" height="335" rx="20" fill="#000000" opacity="0.55" filter="url(#soft)"/>'
            f'<rect x="2" y="2" width="243" height="337" rx="20" fill="url(#gold)"/>'
            f'<rect x="7" y="7" width="233" height="327" rx="16" fill="#3A0708"/>'
            f'<rect x="10" y="10" width="227" height="321" rx="14" fill="url(#redFace)"/>'
            '<linearGradient id="well" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#020805"/>'
            f'<stop offset="0.5" stop-color="{FELT_SHADE}"/><stop offset="1" stop-color="#020805"/></linearGradient>'
            f'<rect x="16" y="18" width="215" height="307" rx="14" fill="url(#well)" stroke="#000000" stroke-opacity="0.6" stroke-width="2"/>'
            f'<path d="M18 171.5 H229" stroke="#000000" stroke-opacity="0.7" stroke-width="3"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="3.2" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="0.6"/>'
                      for x, y in [(13, 13), (234, 13), (13, 328), (234, 328)]) +
            f'<rect x="6" y="166" width="8" height="11" rx="2" fill="url(#gold)"/><rect x="233" y="166" width="8" height="11" rx="2" fill="url(#gold)"/>')
    return emit("reel_frame", 247, 343, body,
                "One reel's housing: a gold rim round a deep red bezel and a dark well; the card window "
                "(211 x 303 units) starts at (18, 20). Drawn under the card.")


def reel_glass():
    body = ('<linearGradient id="glass" x1="0" y1="0" x2="0.35" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.22"/>'
            '<stop offset="0.45" stop-color="#FFFFFF" stop-opacity="0.04"/><stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>'
            '<clipPath id="card"><rect width="211" height="303" rx="13"/></clipPath>'
            '<g clip-path="url(#card)"><rect width="211" height="303" fill="url(#glass)"/>'
            '<path d="M0 151.5 H211" stroke="#000000" stroke-opacity="0.35" stroke-width="1.6"/>'
            '<path d="M0 153 H211" stroke="#FFFFFF" stroke-opacity="0.18" stroke-width="1"/>'
            '<rect x="0" y="0" width="211" height="303" rx="13" fill="none" stroke="#000000" stroke-opacity="0.25" stroke-width="4"/></g>')
    return emit("reel_glass", 211, 303, body,
                "The glass over a reel: a soft reflection and the split line of the flaps. Drawn over the card, 211 x 303 units.")


def hold_buttons():
    names = []
    w, h = 176, 64
    lamp = lambda lit: (f'<rect x="56" y="10" width="64" height="7" rx="3.5" fill="{"#FFF2B0" if lit else "#3A0A0C"}" '
                        f'stroke="{GOLD_DARK}" stroke-width="0.8"/>' +
                        (f'<rect x="50" y="6" width="76" height="15" rx="7" fill="{GOLD_LIGHT}" opacity="0.55" filter="url(#soft)"/>' if lit else ""))
    rest = pill(8, 8, w - 16, h - 16, "url(#redFace)") + lamp(False)
    down = pill(8, 10, w - 16, h - 16, "url(#redFaceDown)", down=True) + lamp(False)
    held_glow = (f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{(h - 8) / 2}" fill="{GOLD_LIGHT}" opacity="0.8" filter="url(#soft)"/>')
    held = held_glow + pill(8, 10, w - 16, h - 16, "url(#heldFace)", down=True, rim="url(#heldRim)") + lamp(True)
    held_defs = ('<linearGradient id="heldFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#E0464C"/>'
                 f'<stop offset="0.6" stop-color="{CARD_RED}"/><stop offset="1" stop-color="#7A1618"/></linearGradient>'
                 f'<linearGradient id="heldRim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFBE6"/>'
                 f'<stop offset="0.5" stop-color="{GOLD_LIGHT}"/><stop offset="1" stop-color="{GOLD}"/></linearGradient>')
    comment = "A hold button, 176 x 64 units (the face is 160 x 48 from (8, 8)) with a lamp strip at the top: "
    names.append(emit("hold_button", w, h, rest, comment + "at rest, lamp off."))
    names.append(emit("hold_button_down", w, h, down, comment + "pressed in."))
    names.append(emit("hold_button_held", w, h, f"<defs>{held_defs}</defs>" + held, comment + "holding its card: lit, glowing and pressed in."))
    names.append(focus_hold())
    return names


def focus_hold():
    """The keyboard focus on a hold button: a crisp ivory outline with pointers at both ends, cool
    and unlit, so that a focused button never looks like a held one (whose rim glows gold)."""
    w, h = 224, 84
    x, y, bw, bh = 20, 14, 184, 56
    outline = (f'<rect x="{x}" y="{y}" width="{bw}" height="{bh}" rx="{bh / 2}" fill="none" stroke="#000000" '
               f'stroke-opacity="0.55" stroke-width="6"/>'
               f'<rect x="{x}" y="{y}" width="{bw}" height="{bh}" rx="{bh / 2}" fill="none" stroke="{IVORY}" '
               f'stroke-width="3" stroke-dasharray="10 6"/>')
    cy = y + bh / 2
    pointers = "".join(f'<path d="M{tip} {cy} L{tip - 12 * d} {cy - 9} L{tip - 12 * d} {cy + 9} Z" fill="{IVORY}" '
                       f'stroke="#000000" stroke-opacity="0.55" stroke-width="1.5"/>'
                       for tip, d in ((x - 3, 1), (x + bw + 3, -1)))
    return emit("focus_hold", w, h, outline + pointers,
                f"The keyboard focus on a hold button, {w} x {h} units centred on it: a dashed ivory outline "
                "with a pointer at each end; unlike the held button's gold glow, it is never lit.")


def coach_marks():
    """The strategy coach's look: a thin gold corner that marks the best hold's cards and hold
    buttons (drawn in their top-right corner), and the small panel of the best holds."""
    w = h = 56
    corner = "M8 5 H45 Q51 5 51 11 V48"
    parts = (f'<path d="{corner}" fill="none" stroke="#000000" stroke-opacity="0.5" stroke-width="9" '
             'stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{corner}" fill="none" stroke="url(#gold)" stroke-width="5.5" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="M9 5 H44" stroke="{GOLD_LIGHT}" stroke-opacity="0.8" stroke-width="1.2" stroke-linecap="round"/>'
             f'<path d="M40 16 l6 6 l-6 6 l-6 -6 Z" fill="url(#gold)" stroke="#000000" stroke-opacity="0.5" stroke-width="1"/>')
    names = [emit("coach_corner", w, h, parts,
                  f"The coach's mark, {w} x {h} units, its corner at the top right: a thin gold corner with a small "
                  "diamond inside, dark-edged so that it shows on the ivory cards and on the felt alike.")]
    names.append(panel("coach_panel", "", "url(#felt)", "",
                       "The coach's panel of the best holds, 432 x 156 units (the panel is 400 x 124 from (16, 12)): "
                       "the felt in the gold rim of the game's panels.", header_band=False, w=400, h=124))
    return names


def play_buttons():
    w, h = 296, 104
    names = []
    for look, face in [("deal", "greenFace"), ("draw", "redFace")]:
        names.append(emit(f"play_{look}", w, h, pill(8, 8, w - 16, h - 20, f"url(#{face})"),
                          f"The play button's {look} look, 296 x 104 units (the face is 280 x 84 from (8, 8))."))
        names.append(emit(f"play_{look}_down", w, h, pill(8, 11, w - 16, h - 20, f"url(#{face}Down)", down=True),
                          f"The play button's {look} look, pressed in."))
    return names


def lamps():
    names = []
    for lit in (False, True):
        core = ('<radialGradient id="bulb" cx="0.4" cy="0.35" r="0.7">' +
                ('<stop offset="0" stop-color="#FFFFF0"/><stop offset="0.45" stop-color="#FFE27A"/><stop offset="1" stop-color="#D98A10"/>'
                 if lit else '<stop offset="0" stop-color="#6A2A22"/><stop offset="0.6" stop-color="#3A0E0C"/><stop offset="1" stop-color="#1A0505"/>')
                + '</radialGradient>')
        glow = ('<radialGradient id="glow"><stop offset="0.3" stop-color="#FFE9A0" stop-opacity="0.9"/>'
                '<stop offset="1" stop-color="#FFD24A" stop-opacity="0"/></radialGradient>'
                '<circle cx="48" cy="48" r="48" fill="url(#glow)"/>') if lit else ""
        body = (f"<defs>{core}</defs>" + glow +
                f'<circle cx="48" cy="50" r="23" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
                f'<circle cx="48" cy="48" r="22" fill="url(#gold)"/>'
                f'<circle cx="48" cy="48" r="17" fill="url(#bulb)" stroke="#2B1D05" stroke-opacity="0.6"/>'
                f'<ellipse cx="43" cy="41" rx="7" ry="4.5" fill="#FFFFFF" fill-opacity="{0.8 if lit else 0.25}"/>')
        state = "on" if lit else "off"
        names.append(emit(f"lamp_{state}", 96, 96, body,
                          f"A win lamp, {state}: a jewel in a gold bezel, 96 x 96 units with the lamp (44 across) in the middle."))
    return names


def bet_slider():
    ticks = "".join(f'<rect x="{40 + i * 56 - 1}" y="{34 if i % 5 else 31}" width="2" height="{6 if i % 5 else 10}" fill="url(#gold)"/>' for i in range(11))
    track = ('<linearGradient id="groove" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#020805"/>'
             f'<stop offset="1" stop-color="{FELT_SHADE}"/></linearGradient>'
             f'<rect x="20" y="10" width="600" height="20" rx="10" fill="url(#gold)"/>'
             f'<rect x="24" y="14" width="592" height="12" rx="6" fill="url(#groove)"/>' + ticks)
    knob = ('<radialGradient id="chipBody" cx="0.42" cy="0.38" r="0.7"><stop offset="0" stop-color="#C3343B"/>'
            f'<stop offset="0.7" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#5C0F11"/></radialGradient>'
            f'<circle cx="36" cy="39" r="29" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            f'<circle cx="36" cy="36" r="29" fill="url(#gold)"/>'
            f'<circle cx="36" cy="36" r="25" fill="url(#chipBody)"/>'
            + "".join(f'<rect x="33" y="12" width="6" height="8" rx="1.5" fill="{IVORY}" transform="rotate({a} 36 36)"/>' for a in range(0, 360, 60)) +
            f'<circle cx="36" cy="36" r="13" fill="none" stroke="url(#gold)" stroke-width="2.5"/>'
            f'<path d="M36 27 L42 36 L36 45 L30 36 Z" fill="url(#gold)"/>')
    fill = (f'<linearGradient id="fill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD_LIGHT}"/>'
            f'<stop offset="1" stop-color="{GOLD}"/></linearGradient>'
            '<rect x="0" y="0" width="40" height="12" rx="6" fill="url(#fill)"/>')
    return [emit("bet_track", 640, 40, track,
                 "The bet slider's track, 640 x 40 units: the groove runs from x = 24 to 616 at y = 20, ticks every 56 units from x = 40."),
            emit("bet_fill", 40, 12, fill,
                 "The bet slider's filled part, 40 x 12 units: stretch it along the groove (light gold on top, gold below)."),
            emit("bet_knob", 72, 72, knob, "The bet slider's knob: a red chip in a gold ring, 72 x 72 units, its centre at (36, 36).")]


# ---------------------------------------------------------------------------------------------
# The status bar.

def status_bar():
    back = ('<linearGradient id="bar" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5A1015"/>'
            '<stop offset="0.6" stop-color="#3A080B"/><stop offset="1" stop-color="#1E0405"/></linearGradient>'
            '<rect x="0" y="0" width="1280" height="72" fill="url(#bar)"/>'
            '<rect x="0" y="72" width="1280" height="10" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            f'<rect x="0" y="68" width="1280" height="4" fill="url(#gold)"/>'
            f'<path d="M0 64 H1280" stroke="{GOLD_LIGHT}" stroke-opacity="0.2"/>'
            f'<path d="M0 1 H1280" stroke="#FFFFFF" stroke-opacity="0.12"/>')
    display = ('<linearGradient id="lcd" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#020805"/>'
               f'<stop offset="1" stop-color="#0A3320"/></linearGradient>'
               f'<rect x="2" y="2" width="236" height="44" rx="10" fill="url(#gold)"/>'
               f'<rect x="5" y="5" width="230" height="38" rx="8" fill="url(#lcd)"/>'
               f'<rect x="8" y="7" width="224" height="12" rx="6" fill="#FFFFFF" fill-opacity="0.06"/>')
    names = [emit("statusbar_back", 1280, 84, back,
                  "The status bar across the top of a playing screen, 1280 x 84 units (72 of bar, then its shadow)."),
             emit("status_display", 240, 48, display,
                  "A dark display in a gold rim for the cash and the time, 240 x 48 units.")]
    names += frustometer()
    names.append(level_badge())
    names += round_buttons()
    return names


def frustometer():
    # A half-round dial, 160 x 96 units; the needle turns about (80, 84).
    cx, cy, r = 80, 84, 62
    segments = []
    colours = ["#2BB872", "#6FC25A", "#B9C247", "#E3B23C", "#E07A2E", "#C83A2A", CARD_RED]
    steps = len(colours)
    for i, colour in enumerate(colours):
        a0, a1 = math.pi + math.pi * i / steps, math.pi + math.pi * (i + 1) / steps
        segments.append(f'<path d="M{cx + r * math.cos(a0):.2f} {cy + r * math.sin(a0):.2f} A{r} {r} 0 0 1 '
                        f'{cx + r * math.cos(a1):.2f} {cy + r * math.sin(a1):.2f}" fill="none" stroke="{colour}" stroke-width="12"/>')
    ticks = "".join(f'<path d="M{cx + 46 * math.cos(a):.2f} {cy + 46 * math.sin(a):.2f} L{cx + 52 * math.cos(a):.2f} {cy + 52 * math.sin(a):.2f}" '
                    f'stroke="{IVORY}" stroke-opacity="0.7" stroke-width="1.6"/>' for a in [math.pi + math.pi * k / 10 for k in range(11)])
    dial = (f'<path d="M6 {cy + 6} A74 74 0 0 1 154 {cy + 6} Z" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            f'<path d="M4 {cy + 4} A76 76 0 0 1 156 {cy + 4} L156 92 L4 92 Z" fill="url(#gold)"/>'
            f'<path d="M9 {cy + 2} A71 71 0 0 1 151 {cy + 2} L151 88 L9 88 Z" fill="#14080A"/>'
            + "".join(segments) + ticks +
            f'<text x="22" y="82" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="11" fill="#2BB872">☺</text>'
            f'<text x="138" y="82" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="11" fill="{CARD_RED}">☹</text>')
    needle = (f'<path d="M8 2 L11 62 L5 62 Z" fill="{IVORY}" stroke="#2B1D05" stroke-width="0.6"/>'
              f'<circle cx="8" cy="64" r="7" fill="url(#gold)" stroke="{GOLD_DARK}"/>'
              f'<circle cx="6.5" cy="62" r="2" fill="#FFFFFF" fill-opacity="0.7"/>')
    return [emit("frust_gauge", 160, 96, dial,
                 "The frustometer's dial, 160 x 96 units: a half-round scale from green (calm, left) to red "
                 "(frustrated, right) about the pivot (80, 84)."),
            emit("frust_needle", 16, 72, needle,
                 "The frustometer's needle, 16 x 72 units, pointing up; it turns about (8, 64), which goes on the dial's pivot. "
                 "Turn it from -90 degrees (calm) to +90 (frustrated).")]


def level_badge():
    star = " ".join(f"{44 + (40 if i % 2 == 0 else 34) * math.sin(i * math.pi / 12):.2f},"
                    f"{44 - (40 if i % 2 == 0 else 34) * math.cos(i * math.pi / 12):.2f}" for i in range(24))
    body = (f'<polygon points="{star}" fill="#000000" opacity="0.5" filter="url(#soft)" transform="translate(0 2)"/>'
            f'<polygon points="{star}" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1"/>'
            f'<circle cx="44" cy="44" r="27" fill="url(#redFace)" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
            f'<circle cx="44" cy="44" r="23" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.6" stroke-width="1"/>'
            f'<path d="M24 30 Q44 18 64 30" fill="none" stroke="#FFFFFF" stroke-opacity="0.25" stroke-width="6" stroke-linecap="round"/>')
    return emit("level_badge", 88, 88, body,
                "The experience level's badge: a gold rosette round a red medal, 88 x 88 units; the level number goes "
                "in the middle (54 units across).")


def round_buttons():
    def face(down):
        dy = 2 if down else 0
        return ((f'<circle cx="32" cy="35" r="27" fill="#000000" opacity="0.5" filter="url(#soft)"/>' if not down else "") +
                f'<circle cx="32" cy="{32 + dy}" r="27" fill="url(#gold)"/>'
                f'<circle cx="32" cy="{32 + dy}" r="22.5" fill="url(#{"redFaceDown" if down else "redFace"})" stroke="#3A0708" stroke-opacity="0.6"/>'
                + ("" if down else '<ellipse cx="32" cy="20" rx="15" ry="8" fill="url(#gloss)"/>'))
    icons = {
        "icon_pause": '<rect x="9" y="7" width="6" height="18" rx="1.5" fill="#FFFFFF"/><rect x="17" y="7" width="6" height="18" rx="1.5" fill="#FFFFFF"/>',
        # The pay table: a card with the money it pays.
        "icon_table": ('<rect x="7.5" y="4.5" width="17" height="23" rx="2.5" fill="none" stroke="#FFFFFF" stroke-width="2.5"/>'
                       '<path d="M19.5 11.5 Q19.5 9.5 16 9.5 Q12.5 9.5 12.5 12.3 Q12.5 14.8 16 15.6 Q19.5 16.4 19.5 19.2 '
                       'Q19.5 22.3 16 22.3 Q12.5 22.3 12.5 20.2 M16 7.5 V24.5" fill="none" stroke="#FFFFFF" '
                       'stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>'),
        "icon_exit": ('<path d="M13 7 H7 V25 H13" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>'
                      '<path d="M12 16 H24 M19 10 L25 16 L19 22" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'),
        # Closing a pop-up, apart from leaving the table.
        "icon_close": '<path d="M9 9 L23 23 M23 9 L9 23" fill="none" stroke="#FFFFFF" stroke-width="3.5" stroke-linecap="round"/>',
        # The rules and help.
        "icon_help": ('<path d="M11 11.5 Q11 6.5 16 6.5 Q21 6.5 21 11 Q21 14 17.8 15.6 Q16 16.6 16 19" fill="none" '
                      'stroke="#FFFFFF" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>'
                      '<circle cx="16" cy="24.5" r="2.2" fill="#FFFFFF"/>'),
    }
    names = [emit("round_button", 64, 64, face(False), "A small round button of the status bar, 64 x 64 units (the face is 54 across), at rest."),
             emit("round_button_down", 64, 64, face(True), "The small round button, pressed in.")]
    for name, icon in icons.items():
        names.append(emit(name, 32, 32, icon, f"{name[5:].capitalize()} symbol for a round button, white (tint it), 32 x 32 units."))
    return names


# ---------------------------------------------------------------------------------------------
# Panels of the winning table and the result screens: 800 x 520 units drawn into 832 x 552.

def panel(name, fill_defs, fill, accent, comment, header_band=True, rows=0, w=800, h=520):
    x, y = 16, 12
    parts = [f'<defs>{fill_defs}</defs>',
             f'<rect x="{x + 2}" y="{y + 8}" width="{w - 4}" height="{h}" rx="28" fill="#000000" opacity="0.55" filter="url(#soft)"/>',
             f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="28" fill="{fill}"/>']
    if header_band:
        parts.append(f'<path d="M{x} {y + 28} Q{x} {y} {x + 28} {y} H{x + w - 28} Q{x + w} {y} {x + w} {y + 28} V{y + 92} H{x} Z" fill="#000000" fill-opacity="0.28"/>'
                     f'<rect x="{x + 40}" y="{y + 91}" width="{w - 80}" height="2.5" fill="url(#goldH)"/>'
                     f'<path d="M{x + w / 2} {y + 84} l8 8 l-8 8 l-8 -8 Z" fill="url(#gold)"/>')
    for i in range(rows):
        ry = y + 112 + i * 38
        if i % 2 == 0:
            parts.append(f'<rect x="{x + 40}" y="{ry}" width="{w - 80}" height="38" rx="6" fill="#FFFFFF" fill-opacity="0.06"/>')
        parts.append(f'<path d="M{x + 56} {ry + 19} H{x + w - 56}" stroke="{GOLD}" stroke-opacity="0.22" stroke-dasharray="2 6"/>')
    parts += [accent,
              f'<rect x="{x + 2}" y="{y + 2}" width="{w - 4}" height="{h - 4}" rx="26" fill="none" stroke="url(#gold)" stroke-width="4"/>',
              f'<rect x="{x + 13}" y="{y + 13}" width="{w - 26}" height="{h - 26}" rx="18" fill="none" stroke="{GOLD}" stroke-opacity="0.55" stroke-width="1.5"/>',
              f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="28" fill="none" stroke="#2B1D05" stroke-opacity="0.6"/>']
    return emit(name, w + 32, h + 32, "".join(parts), comment)


def corner_suits(opacity, w=800, h=520, size=22):
    right, bottom = w - 34, h - 38
    return "".join(suit(s, x, y, size, GOLD, f'fill-opacity="{opacity}"') for s, x, y in
                   [("pik", 44, 40), ("herz", right, 40), ("karo", 44, bottom), ("kreuz", right, bottom)])


def panels():
    fade_h = (f'<linearGradient id="goldH" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{GOLD}" stop-opacity="0"/>'
              f'<stop offset="0.5" stop-color="{GOLD_LIGHT}"/><stop offset="1" stop-color="{GOLD}" stop-opacity="0"/></linearGradient>')
    names = []
    names.append(panel("panel_wintable", fade_h, "url(#felt)", corner_suits(0.5),
                       "The winning table's panel, 832 x 552 units (the panel is 800 x 520 from (16, 12)): a title band "
                       "(y 12 to 104) and ten ruled rows of 38 units from y = 124.", rows=10))
    win_fill = ('<radialGradient id="win" cx="0.5" cy="0.3" r="0.8"><stop offset="0" stop-color="#1A9A60"/>'
                f'<stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>'
                '<radialGradient id="burst" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF3C4" stop-opacity="0.55"/>'
                '<stop offset="1" stop-color="#FFF3C4" stop-opacity="0"/></radialGradient>')
    rays = "".join(f'<path d="M416 150 L{416 + 520 * math.cos(a):.1f} {150 + 520 * math.sin(a):.1f} L{416 + 520 * math.cos(a + 0.09):.1f} {150 + 520 * math.sin(a + 0.09):.1f} Z" '
                   f'fill="{GOLD_LIGHT}" fill-opacity="0.09"/>' for a in [k * math.pi / 12 for k in range(24)])
    names.append(panel("panel_win", fade_h + win_fill, "url(#win)",
                       f'<g clip-path="url(#clipPanel)">{rays}<ellipse cx="416" cy="150" rx="300" ry="160" fill="url(#burst)"/></g>'
                       f'<clipPath id="clipPanel"><rect x="16" y="12" width="800" height="520" rx="28"/></clipPath>' + corner_suits(0.7),
                       "The win screen's panel, 832 x 552 units: bright felt with a burst of gold light behind the title band."))
    lost_fill = ('<radialGradient id="lost" cx="0.5" cy="0.35" r="0.8"><stop offset="0" stop-color="#3A2A2C"/>'
                 '<stop offset="1" stop-color="#120A0B"/></radialGradient>')
    names.append(panel("panel_lost", fade_h + lost_fill, "url(#lost)", corner_suits(0.25),
                       "The loss screen's panel, 832 x 552 units: dim smoke grey, the gold subdued."))
    over_fill = ('<radialGradient id="over" cx="0.5" cy="0.35" r="0.8"><stop offset="0" stop-color="#5C0F11"/>'
                 '<stop offset="1" stop-color="#160304"/></radialGradient>')
    # The emblems of the bankrupt and time-over panels sit in the left margin of the body, beside
    # the chart, so that no text or button is drawn over them.
    broken = (f'<g transform="translate(104 316) scale(0.4)" opacity="0.35">'
              f'<circle r="120" fill="none" stroke="{GOLD}" stroke-width="10" stroke-dasharray="60 20"/>'
              f'<path d="M-20 -130 L10 -40 L-14 10 L18 60 L-6 130" fill="none" stroke="#000000" stroke-width="8"/></g>')
    names.append(panel("panel_gameover", fade_h + over_fill, "url(#over)", broken + corner_suits(0.35),
                       "The bankrupt screen's panel, 832 x 552 units: deep red going black, with a broken chip in the margin beside the chart."))
    time_fill = ('<radialGradient id="time" cx="0.5" cy="0.35" r="0.8"><stop offset="0" stop-color="#173A5A"/>'
                 '<stop offset="1" stop-color="#07121C"/></radialGradient>')
    clock = (f'<g transform="translate(104 316) scale(0.4)" opacity="0.35"><circle r="120" fill="none" stroke="{GOLD}" stroke-width="8"/>'
             + "".join(f'<rect x="-3" y="-112" width="6" height="{18 if k % 3 == 0 else 10}" fill="{GOLD}" transform="rotate({k * 30})"/>' for k in range(12)) +
             f'<path d="M0 0 L0 -80 M0 0 L56 0" stroke="{GOLD}" stroke-width="9" stroke-linecap="round"/></g>')
    names.append(panel("panel_timeover", fade_h + time_fill, "url(#time)", clock + corner_suits(0.35),
                       "The time-over screen's panel, 832 x 552 units: night blue with a gold clock face in the margin beside the chart."))
    return names


# Banners of the results shown over a table: as slim as the texts and buttons they hold, so
# that the cards that decided stay in view above them.
BANNER_W, BANNER_H = 600, 216


def banners():
    fade_h = (f'<linearGradient id="goldH" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{GOLD}" stop-opacity="0"/>'
              f'<stop offset="0.5" stop-color="{GOLD_LIGHT}"/><stop offset="1" stop-color="{GOLD}" stop-opacity="0"/></linearGradient>')
    w, h = BANNER_W, BANNER_H
    win_fill = ('<radialGradient id="win" cx="0.5" cy="0.2" r="0.9"><stop offset="0" stop-color="#1A9A60"/>'
                f'<stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>')
    lost_fill = ('<radialGradient id="lost" cx="0.5" cy="0.2" r="0.9"><stop offset="0" stop-color="#3A2A2C"/>'
                 '<stop offset="1" stop-color="#120A0B"/></radialGradient>')
    size = f"{w + 32} x {h + 32} units (the banner is {w} x {h} from (16, 12))"
    return [panel("banner_win", fade_h + win_fill, "url(#win)", corner_suits(0.7, w, h, 16),
                  f"The win banner over a table, {size}: bright felt under a gold double border.",
                  header_band=False, w=w, h=h),
            panel("banner_lost", fade_h + lost_fill, "url(#lost)", corner_suits(0.25, w, h, 16),
                  f"The loss banner over a table, {size}: dim smoke grey, the gold subdued.",
                  header_band=False, w=w, h=h)]


# ---------------------------------------------------------------------------------------------
# Coins and chips.

def chip_face(colour_top, colour_mid, colour_dark, inlay, ring, r=56, cx=64, cy=64, emblem=None):
    gid = f"chip{colour_mid[1:]}"
    grad = (f'<radialGradient id="{gid}" cx="0.42" cy="0.38" r="0.7"><stop offset="0" stop-color="{colour_top}"/>'
            f'<stop offset="0.7" stop-color="{colour_mid}"/><stop offset="1" stop-color="{colour_dark}"/></radialGradient>')
    inlays = "".join(f'<rect x="{cx - 6}" y="{cy - r + 2}" width="12" height="15" rx="2" fill="{inlay}" transform="rotate({a} {cx} {cy})"/>' for a in range(0, 360, 60))
    inner = emblem if emblem is not None else f'<path d="M{cx} {cy - 24} L{cx + 16} {cy} L{cx} {cy + 24} L{cx - 16} {cy} Z" fill="url(#gold)" stroke="{GOLD_DARK}"/>'
    return (f"<defs>{grad}</defs>"
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{gid})"/>' + inlays +
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#000000" stroke-opacity="0.5" stroke-width="1.5"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.68}" fill="none" stroke="{ring}" stroke-width="3.5"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.59}" fill="none" stroke="{inlay}" stroke-opacity="0.5" stroke-width="1" stroke-dasharray="3 4"/>' + inner)


CHIPS = {
    "chip_red": ("#C3343B", DEEP_RED, "#5C0F11", IVORY, "url(#gold)"),
    "chip_green": ("#2BB872", FELT, "#053520", IVORY, "url(#gold)"),
    "chip_black": ("#4A4A4A", "#222222", "#0A0A0A", GOLD, "url(#gold)"),
}


def coins_and_chips():
    names = []
    for name, colours in CHIPS.items():
        shadow = '<circle cx="64" cy="67" r="57" fill="#000000" opacity="0.45" filter="url(#soft)"/>'
        names.append(emit(name, 128, 128, shadow + chip_face(*colours),
                          f"A casino chip seen from above, 128 x 128 units (the chip is 112 across, centred; its shadow is round, so it may turn)."))
    coin = (f'<circle cx="32" cy="34" r="27" fill="#000000" opacity="0.45" filter="url(#soft)"/>'
            f'<circle cx="32" cy="32" r="27" fill="url(#gold)" stroke="{GOLD_DARK}" stroke-width="1.5"/>'
            f'<circle cx="32" cy="32" r="21" fill="none" stroke="{GOLD_DARK}" stroke-width="1.2" stroke-dasharray="2 2"/>'
            f'<circle cx="32" cy="32" r="17" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.7"/>'
            f'<text x="32" y="41.5" text-anchor="middle" font-family="DejaVu Serif" font-weight="bold" font-size="26" fill="{GOLD_DARK}">T</text>'
            f'<ellipse cx="25" cy="21" rx="9" ry="5" fill="#FFFFFF" fill-opacity="0.45" transform="rotate(-30 25 21)"/>')
    names.append(emit("coin_gold", 64, 64, coin, "A gold coin with the house letter, 64 x 64 units; for cash, the count-up and falling coins."))
    stack = ""
    for i in range(6):
        y = 140 - i * 14
        stack += (f'<ellipse cx="64" cy="{y + 8}" rx="54" ry="18" fill="#5C0C10"/><rect x="10" y="{y}" width="108" height="8" fill="#5C0C10"/>'
                  f'<ellipse cx="64" cy="{y}" rx="54" ry="18" fill="#A3161C"/>'
                  f'<ellipse cx="64" cy="{y}" rx="54" ry="18" fill="none" stroke="{IVORY}" stroke-width="6" stroke-dasharray="16 26"/>'
                  f'<path d="M10 {y} v8 M118 {y} v8 M40 {y + 16} v8 M88 {y + 16} v8" stroke="{IVORY}" stroke-width="6"/>')
    stack += f'<ellipse cx="64" cy="70" rx="34" ry="11" fill="none" stroke="url(#gold)" stroke-width="2.5"/>'
    names.append(emit("chip_stack", 128, 176,
                      '<ellipse cx="70" cy="160" rx="62" ry="18" fill="#000000" opacity="0.45" filter="url(#soft)"/>' + stack,
                      "A stack of six red chips seen from the side, 128 x 176 units; for the bet and the win sum."))
    return names


# ---------------------------------------------------------------------------------------------
# Shapes of the screen transitions: 256 x 256 units at 4 pixels per unit, scaled up in the
# transition layouts until they cover the screen.

def wipes():
    names = []
    edge = f'stroke="url(#gold)" stroke-width="3"'
    for name, colours in [("wipe_chip1", CHIPS["chip_red"]), ("wipe_chip2", CHIPS["chip_black"])]:
        emblem = suit("karo", 128 - 22, 128 - 30, 44, "url(#gold)")
        names.append(emit(name, 256, 256, chip_face(*colours, r=126, cx=128, cy=128, emblem=emblem),
                          "A chip for the chip transitions, 256 x 256 units (radius 126, centred), no shadow.", scale=4))
    heart = ('<radialGradient id="heartFill" cx="0.5" cy="0.4" r="0.6"><stop offset="0" stop-color="#B3242B"/>'
             f'<stop offset="1" stop-color="{DEEP_RED}"/></radialGradient>')
    names.append(emit("wipe_heart", 256, 256, f"<defs>{heart}</defs>" + suit("herz", 8, 6, 240, "url(#heartFill)", edge.replace("3", "1.2")),
                      "A heart for the heart transition, 256 x 256 units, deep red with a gold edge; the transitions scale it about (128, 120).", scale=4))
    spade = ('<radialGradient id="spadeFill" cx="0.5" cy="0.5" r="0.6"><stop offset="0" stop-color="#2A2A2A"/>'
             f'<stop offset="1" stop-color="{INK}"/></radialGradient>')
    names.append(emit("wipe_spade", 256, 256, f"<defs>{spade}</defs>" + suit("pik", 8, 8, 240, "url(#spadeFill)", edge.replace("3", "1.2")),
                      "A spade for the spade transition, 256 x 256 units, ink with a gold edge; the transitions scale it about (128, 150).", scale=4))
    return names


def main():
    names = [table_felt(), reel_frame(), reel_glass()]
    names += hold_buttons() + coach_marks() + play_buttons() + lamps() + bet_slider() + status_bar()
    names += panels() + banners() + coins_and_chips() + wipes()
    print(f"make-table-art: wrote {len(names)} pictures into res/ (sources in tools/art/table/)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the pictures of the main menu and its screens as SVG (kept in tools/art/menus/) and
rasterises them into res/: the four mode cards with their emblems (card_header0..3), the
focus glows of cards and buttons, the tabs of the mode information screen, the score rows'
backing and the faces of the feedback request. Needs rsvg-convert (Debian: librsvg2-bin).
Run from anywhere:

    python3 tools/art/make-menu-art.py

Sizes are in layout units (a screen is 1280 x 720), rasterised at 1.5 pixels per unit like
the rest of the game's art.
"""

import math
import os

from artlib import (DEEP_RED, FELT, FELT_SHADE, GOLD, GOLD_DARK, GOLD_LIGHT, HERE, INK, IVORY, RES,
                    blur, gold_gradient, suit, svg_document, write_and_rasterise)

SOURCES = os.path.join(HERE, "menus")
PX = 1.5

CARD_FACE = ('<radialGradient id="cardFace" cx="0.5" cy="0.35" r="0.8"><stop offset="0" stop-color="#1A9A60"/>'
             f'<stop offset="0.6" stop-color="{FELT}"/><stop offset="1" stop-color="{FELT_SHADE}"/></radialGradient>')
RED_FACE = ('<linearGradient id="redFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C3343B"/>'
            f'<stop offset="0.55" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#5C0F11"/></linearGradient>')
DARK_FACE = ('<linearGradient id="darkFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0C5A38"/>'
             f'<stop offset="1" stop-color="{FELT_SHADE}"/></linearGradient>')
GLOSS = ('<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.30"/>'
         '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
DEFS = gold_gradient("gold") + CARD_FACE + RED_FACE + DARK_FACE + GLOSS + blur("soft", 4) + blur("glow", 6, 40)


def emit(name, width, height, body, comment):
    svg = svg_document(round(width * PX), round(height * PX), width, height, f"<defs>{DEFS}</defs>{body}", comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))


# ---------------------------------------------------------------------------------------------
# The mode cards: 220 x 310 units, a gold-rimmed felt card with the mode's emblem in its upper
# part; the lower band is left for the mode's name, which the layout writes in the player's
# language.

CARD_W, CARD_H = 220, 310
EMBLEM_CX, EMBLEM_CY = 110, 122


def chip_emblem():
    # The open casino: a gold chip with a spade, endless play.
    notches = "".join(
        f'<rect x="-9" y="-70" width="18" height="16" rx="3" fill="{IVORY}" transform="rotate({a})"/>'
        for a in range(0, 360, 45))
    return (f'<g transform="translate({EMBLEM_CX} {EMBLEM_CY})">'
            '<circle r="70" fill="url(#gold)" stroke="#5A420C" stroke-width="2"/>'
            f'{notches}'
            f'<circle r="50" fill="{DEEP_RED}" stroke="{GOLD_LIGHT}" stroke-width="3"/>'
            f'<circle r="44" fill="none" stroke="{GOLD}" stroke-width="1.5" stroke-dasharray="4 5"/>'
            + suit("pik", -27, -29, 54, IVORY) + '</g>')


def stopwatch_emblem():
    # Ten minutes: a stopwatch with its first sixth filled.
    sweep = 60
    x = 52 * math.sin(math.radians(sweep))
    y = -52 * math.cos(math.radians(sweep))
    ticks = "".join(f'<rect x="-2" y="-58" width="4" height="{12 if a % 90 == 0 else 7}" fill="{INK}" transform="rotate({a})"/>'
                    for a in range(0, 360, 30))
    return (f'<g transform="translate({EMBLEM_CX} {EMBLEM_CY + 8})">'
            '<rect x="-12" y="-92" width="24" height="18" rx="4" fill="url(#gold)" stroke="#5A420C" stroke-width="1.5"/>'
            '<rect x="-20" y="-98" width="40" height="10" rx="5" fill="url(#gold)" stroke="#5A420C" stroke-width="1.5"/>'
            '<rect x="42" y="-72" width="16" height="12" rx="3" fill="url(#gold)" transform="rotate(40)"/>'
            '<circle r="70" fill="url(#gold)" stroke="#5A420C" stroke-width="2"/>'
            f'<circle r="60" fill="{IVORY}"/>'
            f'<path d="M0 0 L0 -52 A52 52 0 0 1 {x:.2f} {y:.2f} Z" fill="{DEEP_RED}" opacity="0.85"/>'
            f'{ticks}'
            f'<path d="M0 0 L{x * 0.9:.2f} {y * 0.9:.2f}" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
            f'<circle r="7" fill="{INK}"/><circle r="3" fill="{GOLD}"/></g>')


def hourglass_emblem():
    # Thirty minutes: an hourglass in a gold frame, half run through.
    return (f'<g transform="translate({EMBLEM_CX} {EMBLEM_CY})">'
            '<rect x="-56" y="-80" width="112" height="14" rx="5" fill="url(#gold)" stroke="#5A420C" stroke-width="1.5"/>'
            '<rect x="-56" y="66" width="112" height="14" rx="5" fill="url(#gold)" stroke="#5A420C" stroke-width="1.5"/>'
            '<rect x="-50" y="-66" width="9" height="132" fill="url(#gold)"/><rect x="41" y="-66" width="9" height="132" fill="url(#gold)"/>'
            f'<path d="M-34 -66 H34 C34 -26 8 -12 6 0 C8 12 34 26 34 66 H-34 C-34 26 -8 12 -6 0 C-8 -12 -34 -26 -34 -66 Z" '
            f'fill="{IVORY}" fill-opacity="0.9" stroke="{GOLD_LIGHT}" stroke-width="2"/>'
            f'<path d="M-20 -36 H20 C14 -22 6 -12 3 -2 H-3 C-6 -12 -14 -22 -20 -36 Z" fill="{DEEP_RED}"/>'
            f'<path d="M-1.5 0 H1.5 V50 H-1.5 Z" fill="{DEEP_RED}"/>'
            f'<path d="M-30 64 C-24 40 -8 34 0 32 C8 34 24 40 30 64 Z" fill="{DEEP_RED}"/></g>')


def day_emblem():
    # Twenty-four hours: the sun and the moon on one disc, day and night.
    rays = "".join(f'<path d="M0 -78 L7 -62 L-7 -62 Z" fill="url(#gold)" transform="rotate({a})"/>'
                   for a in range(-90, 91, 30))
    return (f'<g transform="translate({EMBLEM_CX} {EMBLEM_CY})">'
            f'{rays}'
            '<circle r="58" fill="url(#gold)" stroke="#5A420C" stroke-width="2"/>'
            '<clipPath id="night"><rect x="-60" y="0" width="120" height="60"/></clipPath>'
            '<circle r="52" fill="#16243A" clip-path="url(#night)"/>'
            '<circle r="52" fill="#F9E7A0" clip-path="url(#day)"/>'
            '<clipPath id="day"><rect x="-60" y="-60" width="120" height="60"/></clipPath>'
            '<circle r="52" fill="#F4D46A" clip-path="url(#day)"/>'
            '<circle cx="0" cy="-20" r="20" fill="#FFF3C4"/>'
            f'<path d="M-6 20 A22 22 0 1 0 16 44 A17 17 0 1 1 -6 20 Z" fill="{IVORY}"/>'
            f'<circle cx="-26" cy="30" r="2" fill="{IVORY}"/><circle cx="30" cy="22" r="1.6" fill="{IVORY}"/>'
            f'<path d="M-52 0 H52" stroke="{GOLD_DARK}" stroke-width="3"/></g>')


def mode_card(index, emblem, comment):
    body = (f'<rect x="6" y="10" width="{CARD_W - 12}" height="{CARD_H - 12}" rx="18" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            f'<rect x="2" y="2" width="{CARD_W - 4}" height="{CARD_H - 6}" rx="18" fill="url(#gold)"/>'
            f'<rect x="8" y="8" width="{CARD_W - 16}" height="{CARD_H - 18}" rx="13" fill="url(#cardFace)"/>'
            f'<rect x="15" y="15" width="{CARD_W - 30}" height="{CARD_H - 32}" rx="9" fill="none" stroke="{GOLD}" stroke-opacity="0.6" stroke-width="1.5"/>'
            f'<rect x="15" y="226" width="{CARD_W - 30}" height="62" rx="6" fill="url(#redFace)" stroke="{GOLD}" stroke-opacity="0.8"/>'
            f'<rect x="22" y="230" width="{CARD_W - 44}" height="22" rx="6" fill="url(#gloss)"/>'
            + emblem)
    emit(f"card_header{index}", CARD_W, CARD_H, body, comment)


# ---------------------------------------------------------------------------------------------
# Focus glows: drawn where the keyboard focus is, with the focused item's anchor.

def focus_card():
    body = (f'<rect x="12" y="12" width="{CARD_W}" height="{CARD_H - 4}" rx="22" fill="none" stroke="{GOLD_LIGHT}" '
            'stroke-width="10" filter="url(#glow)"/>'
            f'<rect x="12" y="12" width="{CARD_W}" height="{CARD_H - 4}" rx="22" fill="none" stroke="{GOLD_LIGHT}" stroke-width="3"/>')
    emit("focus_card", CARD_W + 24, CARD_H + 20, body,
         "The keyboard focus on a mode card: a light gold glow round it (card size plus 12 on each side).")


def focus_button():
    # The library's button is 256 x 88 with its face (240 x 72) at (8, 4).
    body = (f'<rect x="14" y="10" width="252" height="84" rx="42" fill="none" stroke="{GOLD_LIGHT}" stroke-width="9" filter="url(#glow)"/>'
            f'<rect x="14" y="10" width="252" height="84" rx="42" fill="none" stroke="{GOLD_LIGHT}" stroke-width="3"/>')
    emit("focus_button", 280, 104, body,
         "The keyboard focus on a library button: a light gold glow round its face (280 x 104, 12 more on each side).")


# ---------------------------------------------------------------------------------------------
# The mode information screen.

TAB_W = 240


def tab(name, face, comment):
    w = TAB_W
    body = (f'<rect x="2" y="2" width="{w - 4}" height="52" rx="12" fill="url(#gold)"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="44" rx="9" fill="url(#{face})"/>'
            f'<rect x="12" y="8" width="{w - 24}" height="16" rx="8" fill="url(#gloss)"/>')
    emit(name, w, 56, body, comment)


# The score table: ten rows 32 units apart from 22 below its top, and under them a strip for the
# line that says where the online scores stand.
ROWS_W, ROWS_H, ROW_STEP = 530, 362, 32


def score_rows_back():
    w, h = ROWS_W, ROWS_H
    lines = "".join(f'<path d="M16 {38 + ROW_STEP * i} H{w - 16}" stroke="{GOLD}" stroke-opacity="0.18" stroke-width="1"/>'
                    for i in range(9))
    strip = f'<path d="M16 {38 + ROW_STEP * 9} H{w - 16}" stroke="{GOLD}" stroke-opacity="0.4" stroke-width="1"/>'
    body = (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="14" fill="#021C11" fill-opacity="0.72" stroke="{GOLD}" '
            f'stroke-opacity="0.6" stroke-width="2"/>{lines}{strip}')
    emit("score_rows_back", w, h, body,
         f"The backing of the ten score rows, {w} x {h} units: dark felt, a thin gold line, faint rules between "
         f"the rows ({ROW_STEP} units apart from 22 below the top) and a line over the strip at the bottom.")


# ---------------------------------------------------------------------------------------------
# The feedback request: a smiling and a frowning gold face.

def face(name, smile, comment):
    mouth = ('M-26 12 Q0 40 26 12' if smile else 'M-26 30 Q0 6 26 30')
    body = ('<g transform="translate(60 60)">'
            '<circle r="52" fill="url(#gold)" stroke="#5A420C" stroke-width="2"/>'
            f'<circle r="44" fill="{DEEP_RED if not smile else FELT}"/>'
            f'<circle cx="-16" cy="-12" r="6" fill="{IVORY}"/><circle cx="16" cy="-12" r="6" fill="{IVORY}"/>'
            f'<path d="{mouth}" fill="none" stroke="{IVORY}" stroke-width="7" stroke-linecap="round"/></g>')
    emit(name, 120, 120, body, comment)


def main():
    mode_card(0, chip_emblem(), "Mode card of the open casino: a chip with a spade.")
    mode_card(1, stopwatch_emblem(), "Mode card of the 10-minute challenge: a stopwatch, its first sixth run.")
    mode_card(2, hourglass_emblem(), "Mode card of the 30-minute challenge: an hourglass.")
    mode_card(3, day_emblem(), "Mode card of the 24-hour challenge: the sun over the moon.")
    focus_card()
    focus_button()
    tab("tab_off", "darkFace", "A tab of the mode information screen that is not chosen: dark felt in gold.")
    tab("tab_on", "redFace", "The chosen tab: the deep red of the buttons in gold.")
    score_rows_back()
    face("face_positive", True, "The feedback request's answer 'I like it': a smiling face on felt.")
    face("face_negative", False, "The feedback request's answer 'I do not like it': a frowning face on red.")


if __name__ == "__main__":
    main()

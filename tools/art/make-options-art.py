#!/usr/bin/env python3
"""Draws the pictures of the options, welcome and sign-in screens as SVG (kept in
tools/art/options/) and rasterises them into res/: the volume slider's track, the on/off
toggle, the language chips with their flags, the text field, the keys of the on-screen
keyboard, and the gold glows that mark the keyboard focus on each kind of control. Same palette and rims as the poker table's art.
Needs rsvg-convert (Debian: librsvg2-bin). Run from anywhere:

    python3 tools/art/make-options-art.py

Sizes are in layout units (a screen is 1280 x 720), rasterised at 1.5 pixels per unit.
"""

import os

from artlib import (DEEP_RED, FELT, FELT_SHADE, GOLD, GOLD_LIGHT, HERE, INK, IVORY, RES, blur,
                    gold_gradient, svg_document, write_and_rasterise)

SOURCES = os.path.join(HERE, "options")
PX = 1.5

GROOVE = ('<linearGradient id="groove" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#020805"/>'
          f'<stop offset="1" stop-color="{FELT_SHADE}"/></linearGradient>')
FELT_FACE = ('<linearGradient id="feltFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2BB872"/>'
             f'<stop offset="0.55" stop-color="{FELT}"/><stop offset="1" stop-color="#053520"/></linearGradient>')
RED_FACE = ('<linearGradient id="redFace" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C3343B"/>'
            f'<stop offset="0.55" stop-color="{DEEP_RED}"/><stop offset="1" stop-color="#5C0F11"/></linearGradient>')
IVORY_KNOB = ('<radialGradient id="ivoryKnob" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#FFFFFF"/>'
              f'<stop offset="0.6" stop-color="{IVORY}"/><stop offset="1" stop-color="#B9AF92"/></radialGradient>')
GLOSS = ('<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.4"/>'
         '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
DEFS = gold_gradient("gold") + GROOVE + FELT_FACE + RED_FACE + IVORY_KNOB + GLOSS + blur("soft", 3) + blur("glow", 5)


def emit(name, width, height, body, comment):
    svg = svg_document(round(width * PX), round(height * PX), width, height, f"<defs>{DEFS}</defs>{body}", comment)
    write_and_rasterise(svg, os.path.join(SOURCES, name + ".svg"), os.path.join(RES, name + ".png"))
    return name


def slider():
    ticks = "".join(f'<rect x="{24 + i * 35.2 - 1:.1f}" y="27" width="2" height="{7 if i % 5 else 10}" '
                    f'fill="url(#gold)"/>' for i in range(11))
    body = (f'<rect x="8" y="10" width="384" height="16" rx="8" fill="#000000" opacity="0.45" filter="url(#soft)"/>'
            f'<rect x="8" y="8" width="384" height="16" rx="8" fill="url(#gold)"/>'
            f'<rect x="11" y="11" width="378" height="10" rx="5" fill="url(#groove)"/>' + ticks)
    return [emit("slider_track", 400, 40, body,
                 "The volume slider's track, 400 x 40 units: the groove runs from x = 24 to 376 at y = 16, "
                 "ticks every tenth below it. The knob and fill are the bet slider's.")]


def toggle(on):
    face = "url(#feltFace)" if on else "url(#groove)"
    knob_x = 66 if on else 30
    knob = "url(#gold)" if on else "url(#ivoryKnob)"
    mark = (f'<path d="M20 24 L27 31 L40 17" fill="none" stroke="{GOLD_LIGHT}" stroke-width="4" stroke-linecap="round" '
            f'stroke-linejoin="round" opacity="0.9"/>' if on else
            f'<circle cx="72" cy="24" r="7" fill="none" stroke="{IVORY}" stroke-opacity="0.45" stroke-width="3"/>')
    body = (f'<rect x="5" y="8" width="86" height="38" rx="19" fill="#000000" opacity="0.45" filter="url(#soft)"/>'
            f'<rect x="4" y="5" width="88" height="38" rx="19" fill="url(#gold)"/>'
            f'<rect x="7.5" y="8.5" width="81" height="31" rx="15.5" fill="{face}"/>'
            + (f'<rect x="14" y="10" width="68" height="11" rx="5.5" fill="url(#gloss)"/>' if on else "")
            + mark +
            f'<circle cx="{knob_x}" cy="27" r="14" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            f'<circle cx="{knob_x}" cy="24" r="14" fill="{knob}" stroke="#3A2A08" stroke-opacity="0.5"/>'
            f'<circle cx="{knob_x}" cy="24" r="9" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="1.5"/>')
    state = "on" if on else "off"
    return emit(f"toggle_{state}", 96, 48, body,
                f"The toggle switched {state}, 96 x 48 units, centre (48, 24): "
                + ("felt green with a gold knob on the right and a tick." if on else "a dark groove with an ivory knob on the left."))


def chip(selected):
    face = "url(#redFace)" if selected else "url(#groove)"
    rim = "url(#gold)" if selected else "#6E5A22"
    body = (f'<rect x="5" y="7" width="190" height="52" rx="26" fill="#000000" opacity="0.45" filter="url(#soft)"/>'
            f'<rect x="4" y="4" width="192" height="52" rx="26" fill="{rim}"/>'
            f'<rect x="8" y="8" width="184" height="44" rx="22" fill="{face}"/>'
            + (f'<rect x="22" y="10" width="156" height="16" rx="8" fill="url(#gloss)"/>' if selected else ""))
    name = "lang_chip_on" if selected else "lang_chip"
    return emit(name, 200, 60, body,
                "A language chip, 200 x 60 units, centre (100, 30): "
                + ("the chosen language, a deep red face in a gold rim." if selected else "a language to choose, dark in a dim rim."))


def flag_en():
    # The union flag at 60 x 30 (ratio 2:1), drawn plainly.
    body = ('<clipPath id="flagClip"><rect x="0" y="0" width="60" height="30" rx="3"/></clipPath>'
            '<g clip-path="url(#flagClip)">'
            '<rect width="60" height="30" fill="#012169"/>'
            '<path d="M0 0 L60 30 M60 0 L0 30" stroke="#FFFFFF" stroke-width="6"/>'
            '<path d="M0 0 L60 30 M60 0 L0 30" stroke="#C8102E" stroke-width="2"/>'
            '<path d="M30 0 V30 M0 15 H60" stroke="#FFFFFF" stroke-width="10"/>'
            '<path d="M30 0 V30 M0 15 H60" stroke="#C8102E" stroke-width="6"/></g>'
            f'<rect x="0.5" y="0.5" width="59" height="29" rx="3" fill="none" stroke="{GOLD}" stroke-opacity="0.8"/>')
    return emit("flag_en", 60, 30, body, "The English choice's flag, 60 x 30 units.")


def flag_de():
    body = ('<clipPath id="flagClip"><rect x="0" y="0" width="50" height="30" rx="3"/></clipPath>'
            '<g clip-path="url(#flagClip)">'
            f'<rect width="50" height="10" fill="#000000"/><rect y="10" width="50" height="10" fill="#DD0000"/>'
            '<rect y="20" width="50" height="10" fill="#FFCE00"/></g>'
            f'<rect x="0.5" y="0.5" width="49" height="29" rx="3" fill="none" stroke="{GOLD}" stroke-opacity="0.8"/>')
    return emit("flag_de", 50, 30, body, "The German choice's flag, 50 x 30 units.")


def text_field():
    body = (f'<rect x="4" y="4" width="512" height="52" rx="10" fill="url(#gold)"/>'
            f'<rect x="7" y="7" width="506" height="46" rx="8" fill="#061A10"/>'
            f'<rect x="7" y="7" width="506" height="10" rx="8" fill="#000000" opacity="0.5" filter="url(#soft)"/>'
            f'<rect x="14" y="47" width="492" height="1.5" fill="{GOLD}" opacity="0.35"/>')
    return emit("text_field", 520, 60, body,
                "A text field, 520 x 60 units: a dark inset in a gold rim; the typed text goes from x = 20, "
                f"in ivory ({IVORY}).")


def key_cap(down, width=80):
    """A key of the on-screen keyboard, width x 60 units: a rounded dark cap in a dim gold rim,
    pressed in (felt green in a bright rim) when down."""
    face = "url(#feltFace)" if down else "url(#groove)"
    rim = "url(#gold)" if down else "#8A7230"
    dy = 2 if down else 0
    cap = width - 8
    body = ((f'<rect x="5" y="7" width="{cap - 2}" height="50" rx="11" fill="#000000" opacity="0.45" filter="url(#soft)"/>' if not down else "")
            + f'<rect x="4" y="{4 + dy}" width="{cap}" height="50" rx="11" fill="{rim}"/>'
            f'<rect x="7" y="{7 + dy}" width="{cap - 6}" height="44" rx="9" fill="{face}"/>'
            f'<rect x="12" y="{9 + dy}" width="{cap - 16}" height="12" rx="6" fill="url(#gloss)" opacity="{0.8 if down else 0.35}"/>')
    name = "osk_key" + ("_wide" if width > 80 else "") + ("_down" if down else "")
    return emit(name, width, 60, body,
                f"A key of the on-screen keyboard, {width} x 60 units (the cap is {cap} x 50 from (4, 4)): "
                + ("pressed, felt green in a bright gold rim." if down else "a dark cap in a dim gold rim."))


def glyph_badge():
    """The badge beside a button that names its key or the controller's button: a small dark
    capsule in an ivory rim, 76 x 40 units, the glyph written over it."""
    body = (f'<rect x="3" y="5" width="70" height="32" rx="16" fill="#000000" opacity="0.45" filter="url(#soft)"/>'
            f'<rect x="3" y="3" width="70" height="32" rx="16" fill="{IVORY}"/>'
            f'<rect x="5.5" y="5.5" width="65" height="27" rx="13.5" fill="#0B1A12"/>'
            f'<rect x="10" y="7" width="56" height="9" rx="4.5" fill="url(#gloss)" opacity="0.3"/>')
    return emit("glyph_badge", 76, 40, body,
                "The badge that names a button's key or controller button, 76 x 40 units: a dark capsule "
                "in an ivory rim; the glyph is written over it in ivory.")


def focus_glow(name, width, height, radius, what):
    """A soft gold glow round a control of (width - 24) x (height - 24), centred."""
    inner_w, inner_h = width - 24, height - 24
    body = (f'<rect x="10" y="10" width="{width - 20}" height="{height - 20}" rx="{radius + 2}" fill="none" '
            f'stroke="{GOLD_LIGHT}" stroke-width="6" opacity="0.75" filter="url(#glow)"/>'
            f'<rect x="12" y="12" width="{inner_w}" height="{inner_h}" rx="{radius}" fill="none" '
            f'stroke="{GOLD_LIGHT}" stroke-width="2.5"/>')
    return emit(name, width, height, body,
                f"The keyboard focus on {what}: a gold line with a glow, {width} x {height} units, centred on the control.")


def main():
    names = slider()
    names += [toggle(False), toggle(True), chip(False), chip(True), flag_en(), flag_de(), text_field()]
    names += [key_cap(False), key_cap(True), key_cap(False, 216), key_cap(True, 216), glyph_badge()]
    # The buttons' focus glow is the menu's (make-menu-art.py).
    names += [focus_glow("focus_toggle", 124, 76, 25, "a toggle"),
              focus_glow("focus_chip", 228, 84, 30, "a language chip"),
              focus_glow("focus_slider", 424, 72, 20, "a volume slider"),
              focus_glow("focus_field", 548, 88, 14, "a text field"),
              focus_glow("focus_key", 100, 80, 12, "a key of the on-screen keyboard"),
              focus_glow("focus_key_wide", 236, 80, 12, "a wide key of the on-screen keyboard")]
    print("make-options-art: wrote " + ", ".join(f"res/{n}.png" for n in names))


if __name__ == "__main__":
    main()

"""Shared pieces of the art scripts: the palette of docs/art.md, the four suits and the
lucky clover as SVG shapes in a 100 x 100 box, common gradients, and rasterising an SVG
text into a PNG with rsvg-convert (Debian: librsvg2-bin)."""

import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "res")

# The palette of docs/art.md.
FELT = "#0F7247"
FELT_SHADE = "#074029"
GOLD = "#D4AF37"
GOLD_LIGHT = "#F7DE8E"
GOLD_DARK = "#8F6D17"
DEEP_RED = "#8E1B1B"
CARD_RED = "#B3242B"
IVORY = "#F6F0DC"
INK = "#161616"
# The four-colour cards' own suit colours: clubs green and diamonds blue.
CARD_GREEN = "#137A35"
CARD_BLUE = "#1F4FB4"
DEEP_BLUE = "#12306E"

# Suits in a 100 x 100 box, as the splash screen draws them; the clover is the lucky suit.
SUIT_SHAPES = {
    "herz": '<path d="M50 92 C22 68 0 48 0 28 C0 12 12 0 27 0 C38 0 46 6 50 17 C54 6 62 0 73 0 '
            'C88 0 100 12 100 28 C100 48 78 68 50 92 Z" transform="translate(0 4)"/>',
    "karo": '<path d="M50 0 C58 16 72 36 86 50 C72 64 58 84 50 100 C42 84 28 64 14 50 '
            'C28 36 42 16 50 0 Z"/>',
    "pik": '<path d="M50 0 C62 20 100 38 100 62 C100 78 88 88 74 88 C64 88 57 84 53 77 '
           'C54 88 59 95 68 100 L32 100 C41 95 46 88 47 77 C43 84 36 88 26 88 C12 88 0 78 0 62 '
           'C0 38 38 20 50 0 Z"/>',
    "kreuz": '<g><circle cx="50" cy="25" r="23"/><circle cx="25" cy="60" r="23"/>'
             '<circle cx="75" cy="60" r="23"/><circle cx="50" cy="52" r="12"/>'
             '<path d="M45 55 C45 80 40 92 31 100 L69 100 C60 92 55 80 55 55 Z"/></g>',
    # Four heart-shaped leaves round the middle and a curled stem.
    "lucky": '<g>' + "".join(
        f'<path transform="rotate({a} 50 46)" d="M50 46 C40 38 28 30 28 20 C28 12 34 6 41 6 '
        f'C46 6 49 9 50 13 C51 9 54 6 59 6 C66 6 72 12 72 20 C72 30 60 38 50 46 Z"/>'
        for a in (0, 90, 180, 270)) +
        '<path d="M50 50 C54 66 62 80 74 96 L68 99 C56 84 49 68 46 52 Z"/></g>',
}

SUITS = ["kreuz", "pik", "herz", "karo"]
SUIT_COLOUR = {"kreuz": INK, "pik": INK, "herz": CARD_RED, "karo": CARD_RED, "lucky": FELT}
# With the four-colour cards each suit has a colour of its own. Only clubs and diamonds change,
# so only their pictures have a four-colour copy, named with FOUR_COLOUR_SUFFIX.
FOUR_COLOUR = {**SUIT_COLOUR, "kreuz": CARD_GREEN, "karo": CARD_BLUE}
FOUR_COLOUR_SUITS = ["kreuz", "karo"]
FOUR_COLOUR_SUFFIX = "_4c"


def suit(name, x, y, size, fill, extra=""):
    """A suit shape of `size` across with its top left corner at (x, y)."""
    return (f'<g transform="translate({x:.2f} {y:.2f}) scale({size / 100:.4f})" fill="{fill}" {extra}>'
            f'{SUIT_SHAPES[name]}</g>')


def gold_gradient(gid, horizontal=False):
    """Gold is always a gradient, light on top and dark at the bottom."""
    direction = 'x1="0" y1="0" x2="1" y2="0"' if horizontal else 'x1="0" y1="0" x2="0" y2="1"'
    return (f'<linearGradient id="{gid}" {direction}><stop offset="0" stop-color="{GOLD_LIGHT}"/>'
            f'<stop offset="0.45" stop-color="{GOLD}"/><stop offset="1" stop-color="{GOLD_DARK}"/>'
            '</linearGradient>')


def blur(fid, deviation, margin=30):
    return (f'<filter id="{fid}" x="-{margin}%" y="-{margin}%" width="{100 + 2 * margin}%" '
            f'height="{100 + 2 * margin}%"><feGaussianBlur stdDeviation="{deviation}"/></filter>')


def svg_document(width, height, view_w, view_h, body, comment=""):
    note = f"<!-- {comment} -->\n" if comment else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n' + note +
            f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {view_w} {view_h}">\n{body}\n</svg>\n')


def rasterise_file(svg_path, png_path):
    subprocess.run(["rsvg-convert", svg_path, "-o", png_path], check=True)


def rasterise_text(svg_text, png_path):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "picture.svg")
        with open(source, "w", encoding="utf-8") as f:
            f.write(svg_text)
        rasterise_file(source, png_path)


def write_and_rasterise(svg_text, svg_path, png_path):
    """Keeps the SVG beside the script (the text source a person can read and diff) and
    rasterises it into res/."""
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg_text)
    rasterise_file(svg_path, png_path)

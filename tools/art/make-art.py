#!/usr/bin/env python3
"""Rasterises the splash screen's art from the SVG files beside this script into res/, and
draws docs/art-contact-sheet.png: every picture in res/ but the cards (they have their own
sheet, docs/art-cards.png), the palette and the fonts of docs/art.md. Needs rsvg-convert (Debian: librsvg2-bin). Run from anywhere:

    python3 tools/art/make-art.py

Each picture gets the pixel size its SVG declares (1.5 times its size in layout units).
"""

import base64
import os
import struct
import subprocess
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "res")
SHEET = os.path.join(ROOT, "docs", "art-contact-sheet.png")

# The splash's cards are the table's deck, drawn by make-splash-cards.py.
PICTURES = ["splash_background", "splash_rule"]

# The palette of docs/art.md, in its order.
PALETTE = [
    ("felt", "#0F7247"),
    ("felt shade", "#074029"),
    ("gold", "#D4AF37"),
    ("gold light", "#F7DE8E"),
    ("gold dark", "#8F6D17"),
    ("deep red", "#8E1B1B"),
    ("card red", "#B3242B"),
    ("ivory", "#F6F0DC"),
    ("ink", "#161616"),
    ("card green", "#137A35"),
    ("card blue", "#1F4FB4"),
]

WIDTH = 1200
CELL_W, CELL_H, COLUMNS = 282, 170, 4


def rasterise(svg, png):
    subprocess.run(["rsvg-convert", svg, "-o", png], check=True)


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


def picture_cells(names, top):
    parts = []
    for i, name in enumerate(names):
        path = os.path.join(RES, name)
        width, height = png_size(path)
        x = 30 + (i % COLUMNS) * (CELL_W + 10)
        y = top + (i // COLUMNS) * (CELL_H + 50)
        scale = min(CELL_W / width, CELL_H / height)
        w, h = width * scale, height * scale
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        parts.append(f'<rect x="{x}" y="{y}" width="{CELL_W}" height="{CELL_H}" fill="#0F7247"/>')
        parts.append(
            f'<image x="{x + (CELL_W - w) / 2:.1f}" y="{y + (CELL_H - h) / 2:.1f}" width="{w:.1f}" '
            f'height="{h:.1f}" xlink:href="data:image/png;base64,{data}"/>')
        parts.append(f'<text x="{x}" y="{y + CELL_H + 20}" class="label">{escape(name)} ({width} x {height})</text>')
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    return parts, top + rows * (CELL_H + 50)


def palette_row(top):
    parts = [f'<text x="30" y="{top}" class="heading">Palette</text>']
    # The swatches share the sheet's width.
    step = min(128, (WIDTH - 60) // len(PALETTE))
    for i, (name, colour) in enumerate(PALETTE):
        x = 30 + i * step
        parts.append(f'<rect x="{x}" y="{top + 14}" width="{step - 18}" height="60" rx="8" fill="{colour}" stroke="#00000033"/>')
        parts.append(f'<text x="{x}" y="{top + 94}" class="label">{name}</text>')
        parts.append(f'<text x="{x}" y="{top + 112}" class="hex">{colour}</text>')
    return parts, top + 130


def font_row(top):
    return [
        f'<text x="30" y="{top}" class="heading">Fonts</text>',
        f'<text x="30" y="{top + 52}" style="font: bold 44px \'DejaVu Sans\'; fill: #B8862B">Tolvik</text>',
        f'<text x="240" y="{top + 52}" class="label">DejaVu Sans Bold: titles and button labels</text>',
        f'<text x="30" y="{top + 92}" style="font: 24px \'DejaVu Sans\'; fill: #161616">Hold the jacks</text>',
        f'<text x="240" y="{top + 92}" class="label">DejaVu Sans: texts</text>',
    ], top + 110


def contact_sheet():
    # The card textures have a sheet of their own (docs/art-cards.png, tools/art/make-card-sheet.py).
    cards = {n[:-4] + ".png" for n in os.listdir(os.path.join(HERE, "cards")) if n.endswith(".svg")}
    names = sorted(n for n in os.listdir(RES) if n.endswith(".png") and n not in cards)
    parts = ['<text x="30" y="44" class="title">Tolvik art: pictures, palette, fonts</text>']
    cells, bottom = picture_cells(names, 70)
    palette, bottom = palette_row(bottom + 10)
    fonts, bottom = font_row(bottom + 20)
    parts += cells + palette + fonts
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{WIDTH}" height="{bottom}">'
        "<style>.title { font: bold 26px 'DejaVu Sans'; fill: #2B0507; }"
        ".heading { font: bold 16px 'DejaVu Sans'; fill: #2B0507; }"
        ".label { font: 14px 'DejaVu Sans'; fill: #161616; }"
        ".hex { font: 13px 'DejaVu Sans Mono'; fill: #555555; }</style>"
        f'<rect width="{WIDTH}" height="{bottom}" fill="#F6F0DC"/>' + "".join(parts) + "</svg>")
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "sheet.svg")
        with open(source, "w", encoding="utf-8") as f:
            f.write(svg)
        rasterise(source, SHEET)


def main():
    for name in PICTURES:
        rasterise(os.path.join(HERE, name + ".svg"), os.path.join(RES, name + ".png"))
    contact_sheet()
    print("make-art: wrote res/" + ".png, res/".join(PICTURES) + ".png and docs/art-contact-sheet.png")


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Rasterises the pictures of the layout macro library (res/macros_ui.xml) from the SVG files
# beside this script into res/: the button at rest and held, the panel, the chip of the
# layout demo, and the tutorial hint's window (a nine-piece frame) and arrow. Each PNG gets
# the pixel size its SVG declares (1.5 times its size in layout units). Needs rsvg-convert
# (Debian: librsvg2-bin). Run from anywhere:  tools/art/make-ui-art.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
res=$(cd "$here/../.." && pwd)/res

command -v rsvg-convert >/dev/null || { echo "make-ui-art: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }

for name in ui_button ui_button_down ui_panel ui_chip icon tut_window tut_arrow; do
  rsvg-convert "$here/$name.svg" -o "$res/$name.png"
done
echo "make-ui-art: wrote res/ui_button.png, res/ui_button_down.png, res/ui_panel.png, res/ui_chip.png," \
  "res/icon.png, res/tut_window.png, res/tut_arrow.png"

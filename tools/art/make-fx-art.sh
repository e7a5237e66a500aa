#!/usr/bin/env bash
# Rasterises the particle textures of the game's effects (res/fx_*.xml) from the SVG files
# beside this script into res/: a soft glow, a four-pointed sparkle and a gold coin, 64 x 64
# pixels each. Needs rsvg-convert (Debian: librsvg2-bin). Run from anywhere:  tools/art/make-fx-art.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
res=$(cd "$here/../.." && pwd)/res

command -v rsvg-convert >/dev/null || { echo "make-fx-art: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }

for name in fx_glow fx_star fx_coin; do
  rsvg-convert "$here/$name.svg" -o "$res/$name.png"
done
echo "make-fx-art: wrote res/fx_glow.png, res/fx_star.png, res/fx_coin.png"

#!/usr/bin/env bash
# Rasterises the game's desktop icon into dist/icons/hicolor/NxN/apps/tolvik.png for every
# size desktops ask for: 16 pixels from icon_small.svg (drawn on that pixel grid), the rest
# from icon.svg, which is also installed as the scalable icon. Needs rsvg-convert (Debian:
# librsvg2-bin). Run from anywhere:  tools/art/make-desktop-icons.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
icons=$(cd "$here/../.." && pwd)/dist/icons/hicolor

command -v rsvg-convert >/dev/null || { echo "make-desktop-icons: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256 512; do
  source=icon.svg
  [ "$size" -eq 16 ] && source=icon_small.svg
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$here/$source" -o "$icons/${size}x${size}/apps/tolvik.png"
done
echo "make-desktop-icons: wrote dist/icons/hicolor/{16..512}/apps/tolvik.png"

#!/usr/bin/env bash
# Makes the screenshots that the AppStream metadata names (dist/screenshots/*.png) by playing
# the game from a script (docs/scripting.md) on a virtual display with Mesa's software
# renderer: the main menu, the poker table after a deal and a winning hand. The seed deals the
# same cards on every run, so the pictures change only when the game's look does.
#   tools/make-screenshots.sh [BUILD_DIR]     (default build; needs xvfb-run)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
out=$top/dist/screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out" "$scratch/data/Quorvane/Tolvik/dat"

# A new player's settings, with the game's own window size (960 x 640, the pictures' size)
# and the automatic hold, so the seed's hand holds its pair by itself; no sound is played.
cat > "$scratch/data/Quorvane/Tolvik/dat/settings.dat" <<'XML'
<settings><fullscreen value="0"/><music value="0"/><autohold value="1"/><window_left value="0"/><window_top value="0"/><window_right value="960"/><window_bottom value="640"/></settings>
XML
# From the welcome screen (25) to the main menu (3), into the open casino's information (4),
# to the table (10); one deal, then the two draws that make the seed's winning hand (18).
cat > "$scratch/play.script" <<EOF
until 25 15
wait 1
key Escape
until 3 5
wait 1.5
shot $out/menu.png
click mode0
until 4 5
wait 0.8
key Enter
until 10 10
wait 1
click play
wait 4
shot $out/table.png
click play
wait 4
click play
until 18 10
wait 1.5
shot $out/win.png
EOF
XDG_DATA_HOME="$scratch/data" ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/tolvik" --script "$scratch/play.script" --fixed-step --seed 1 --no-hints --no-popups
echo "screenshots in $out"

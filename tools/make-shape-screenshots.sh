#!/usr/bin/env bash
# Screenshots of every screen at one window shape in English and German, to look at after a
# change of the layouts or the art (nothing is committed): the game played from a script
# (docs/scripting.md) on a virtual display with Mesa's software renderer, through the
# welcome, the menu, the options, the achievements, the mode information, the poker table
# with the bet dialog and the pay table, a winning hand and the risk ladder; and every layout
# of the resource folder drawn on its own by tolvik-tool render-layout (so also the screens a
# short script does not reach: side games, results, pop-ups, transitions), without the texts
# the game writes into them. The seed deals the same cards on every run.
#   tools/make-shape-screenshots.sh [BUILD_DIR] [WIDTHxHEIGHT] [OUT_DIR]
#   (defaults: build, 1280x800 (a handheld's 16:10), BUILD_DIR/screenshots-WIDTHxHEIGHT)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
shape=${2:-1280x800}
out=${3:-$build/screenshots-$shape}
width=${shape%x*}
height=${shape#*x}
if ! [[ $width =~ ^[0-9]+$ && $height =~ ^[0-9]+$ ]]; then
  echo "make-shape-screenshots: the shape must be WIDTHxHEIGHT, not $shape" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"
export ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1

for lang in en de; do
  # A new player's settings in the language, with the window of the shape and the automatic
  # hold, so the seed's hand holds its pair by itself; no sound is played.
  data=$scratch/data-$lang
  mkdir -p "$data/Quorvane/Tolvik/dat"
  cat > "$data/Quorvane/Tolvik/dat/settings.dat" <<XML
<settings><language value="$lang"/><fullscreen value="0"/><music value="0"/><autohold value="1"/><window_left value="0"/><window_top value="0"/><window_right value="$width"/><window_bottom value="$height"/></settings>
XML
  # Screen ids: welcome 25, menu 3, options 5, achievements 8, mode information 4, table 10,
  # bet 20, pay table 19, win 18.
  cat > "$scratch/play-$lang.script" <<EOF
until 25 15
wait 1
shot $out/game-$lang-01-welcome.png
key Escape
until 3 5
wait 1.5
shot $out/game-$lang-02-menu.png
click options
until 5 5
wait 1
shot $out/game-$lang-03-options.png
click back
until 3 5
wait 1
click achievements
until 8 5
wait 1.5
shot $out/game-$lang-04-achievements.png
click back
until 3 5
wait 1
click mode0
until 4 5
wait 1
shot $out/game-$lang-05-mode-information.png
key Enter
until 10 10
wait 1.5
shot $out/game-$lang-06-table.png
click adjustbet
until 20 5
wait 1
shot $out/game-$lang-07-bet.png
click okay
until 10 5
wait 1
key p
until 19 5
wait 1.5
shot $out/game-$lang-08-pay-table.png
key Escape
until 10 5
wait 1
click play
wait 4
shot $out/game-$lang-09-dealt.png
click play
wait 4
click play
until 18 10
wait 1.5
shot $out/game-$lang-10-win.png
click risk
wait 2.5
shot $out/game-$lang-11-risk.png
EOF
  XDG_DATA_HOME="$data" xvfb-run -a -s "-screen 0 ${width}x${height}x24" \
    "$build/tolvik" --script "$scratch/play-$lang.script" --fixed-step --seed 1 --no-hints --no-popups \
    || echo "make-shape-screenshots: the $lang script stopped early; its screenshots so far are kept" >&2

  for layout in "$build"/res/layout_*.xml; do
    name=$(basename "$layout" .xml)
    xvfb-run -a "$build/tolvik-tool" render-layout "$layout" --res "$build/res" --lang "$lang" \
      --size "$shape" --time 2 --out "$out/layout-$lang-${name#layout_}.png" > /dev/null
  done
done
echo "screenshots in $out"

#!/usr/bin/env python3
"""Writes res/risikostart.ogg, the risk ladders' intro: 3.2 s while the light runs over the
rungs. A snare roll swells over tremolo strings climbing a half step a beat and a timpani
pulse, and ends on a brass stab just as the needle starts. Rendered from the note data below
with fluidsynth and the FluidR3 General MIDI soundfont, cut with sox and encoded with oggenc.
For generating only (Debian: fluidsynth fluid-soundfont-gm sox vorbis-tools); the game and
its build read the committed Ogg file.

    python3 tools/music/make-risk-intro.py
"""

import os
import subprocess
import tempfile

from midi import render

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join(ROOT, "res", "risikostart.ogg")

BEATS_PER_MINUTE = 150
# 8 beats at 150 a minute: the 3.2 s of the intro.
SECONDS = 3.2
FADE_SECONDS = 0.35

TREMOLO, TIMPANI, BRASS, STRINGS = 44, 47, 61, 48
SNARE, CRASH, BASS_DRUM = 38, 49, 36

roll = [(i * 0.125, 0.1, SNARE, 40 + i * 2) for i in range(48)]
PARTS = {
    0: (TREMOLO, [(beat, 1, 57 + beat, 70 + beat * 4) for beat in range(6)]
       + [(beat, 1, 64 + beat, 66 + beat * 4) for beat in range(6)]),
    1: (TIMPANI, [(beat, 0.5, 45 if beat % 2 == 0 else 40, 80 + beat * 5) for beat in range(6)]),
    2: (BRASS, [(6, 1.6, 62, 118), (6, 1.6, 66, 118), (6, 1.6, 69, 118), (6, 1.6, 74, 112)]),
    3: (STRINGS, [(6, 1.8, 50, 100), (6, 1.8, 57, 100)]),
    9: (None, roll + [(6, 0.25, BASS_DRUM, 120), (6, 1.5, CRASH, 110)]),
}


def main():
    with tempfile.TemporaryDirectory() as folder:
        midi = os.path.join(folder, "intro.mid")
        wave = os.path.join(folder, "intro.wav")
        cut = os.path.join(folder, "cut.wav")
        render(PARTS, BEATS_PER_MINUTE, 8.5, midi, wave, controls=[(c, 91, 30) for c in PARTS])
        subprocess.run(["sox", wave, cut, "trim", "0", f"{SECONDS}", "fade", "t", "0.005", f"{SECONDS}",
                        f"{FADE_SECONDS}", "gain", "-n", "-4"], check=True)
        subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1", "-o", OUTPUT, cut], check=True)
    print(f"make-risk-intro: wrote res/risikostart.ogg ({os.path.getsize(OUTPUT)} bytes)")


if __name__ == "__main__":
    main()

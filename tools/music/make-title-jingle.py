#!/usr/bin/env python3
"""Renders the title jingle of the splash screen, res/title_jingle.ogg, from the note data
below: writes a General MIDI file, plays it through fluidsynth with the FluidR3 soundfont
cuts the ringing tail with a fade (sox) and encodes the result with oggenc. For generating
only (Debian: fluidsynth fluid-soundfont-gm sox vorbis-tools); the game and its build read
the committed Ogg file.

    python3 tools/music/make-title-jingle.py
"""

import os
import subprocess
import tempfile

from midi import last_beat, render

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join(ROOT, "res", "title_jingle.ogg")
BEATS_PER_MINUTE = 132
# Time after the last note for the instruments to ring out; the synthesiser's reverb would
# go on for seconds, so the sound is cut there, the last FADE_SECONDS fading out.
TAIL_BEATS = 2.5
FADE_SECONDS = 0.8

# Channel: (General MIDI program, notes). A note is (start beat, length in beats, key, velocity);
# keys are MIDI numbers (60 is middle C). Channel 9 is the drum kit (no program).
TRUMPET, STRINGS, BASS, GLOCKENSPIEL = 56, 48, 43, 9
PARTS = {
    0: (TRUMPET, [
        (0.00, 0.25, 67, 96), (0.25, 0.25, 72, 100), (0.50, 0.25, 76, 104), (0.75, 0.75, 79, 110),
        (1.50, 0.25, 76, 100), (1.75, 0.25, 79, 106), (2.00, 2.00, 84, 118),
    ]),
    1: (STRINGS, [
        (0.00, 1.50, 60, 70), (0.00, 1.50, 64, 70), (0.00, 1.50, 67, 70),
        (1.50, 0.50, 62, 72), (1.50, 0.50, 65, 72), (1.50, 0.50, 71, 72),
        (2.00, 2.00, 60, 84), (2.00, 2.00, 64, 84), (2.00, 2.00, 67, 84), (2.00, 2.00, 72, 84),
    ]),
    2: (BASS, [(0.00, 1.50, 48, 90), (1.50, 0.50, 43, 90), (2.00, 2.00, 36, 100)]),
    3: (GLOCKENSPIEL, [
        (2.00, 0.50, 84, 80), (2.25, 0.50, 88, 80), (2.50, 0.50, 91, 80), (2.75, 1.25, 96, 84),
    ]),
    9: (None, [(0.00, 0.25, 36, 100), (2.00, 0.25, 36, 110), (2.00, 2.00, 49, 100)]),
}


def length_seconds():
    return (last_beat(PARTS) + TAIL_BEATS) * 60 / BEATS_PER_MINUTE


def main():
    with tempfile.TemporaryDirectory() as folder:
        midi = os.path.join(folder, "jingle.mid")
        wave = os.path.join(folder, "jingle.wav")
        cut = os.path.join(folder, "cut.wav")
        render(PARTS, BEATS_PER_MINUTE, last_beat(PARTS) + TAIL_BEATS, midi, wave)
        seconds = f"{length_seconds():.3f}"
        subprocess.run(["sox", wave, cut, "trim", "0", seconds, "fade", "t", "0", seconds, str(FADE_SECONDS)],
                       check=True)
        subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1", "-o", OUTPUT, cut], check=True)
    print(f"make-title-jingle: wrote res/title_jingle.ogg ({os.path.getsize(OUTPUT)} bytes)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Renders the main menu's music, res/menu_loop.ogg: a calm, slow piece in D major (harp
arpeggios over a soft string pad and an upright bass) of 8 bars at 72 beats a minute, exactly
26 2/3 seconds, that the game loops while the menus show.

Seamless like the table's loop: the piece is rendered twice in a row, the second pass is kept
and its end crossfaded into what came before it (midi.seamless_loop), and it is exactly
LOOP_BEATS beats long to the sample (1,176,000 samples). Check the seam with

    python3 tools/sound/plot-wave.py res/menu_loop.ogg seam.png --seam 20

For generating only (Debian: fluidsynth fluid-soundfont-gm sox vorbis-tools):

    python3 tools/music/make-menu-loop.py
"""

import os

from midi import write_loop

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join(ROOT, "res", "menu_loop.ogg")

BEATS_PER_MINUTE = 72
BAR = 4
LOOP_BEATS = 8 * BAR
PEAK_DB = -7.0  # quieter than the table's loop: the menus are a place to rest

HARP, STRINGS, BASS = 46, 49, 32

# One chord per bar: (bass root, chord tones for the harp from low to high).
CHORDS = [
    (38, [62, 66, 69, 73]),   # Dmaj7
    (47, [59, 62, 66, 69]),   # Bm7
    (43, [59, 62, 66, 67]),   # Gmaj7
    (45, [57, 62, 64, 67]),   # A7sus4
    (42, [57, 61, 64, 66]),   # F#m7
    (47, [59, 62, 66, 69]),   # Bm7
    (40, [59, 62, 64, 67]),   # Em7
    (45, [57, 61, 64, 67]),   # A7, back to the top
]

# The harp's eighths in a bar, as indices into the chord tones (a gentle rise and fall, with
# the top an octave above the chord's first tone).
PATTERN = [0, 1, 2, 3, 4, 3, 2, 1]


def harp(offset):
    notes = []
    for bar, (_, tones) in enumerate(CHORDS):
        keys = tones + [tones[0] + 12]
        for step, index in enumerate(PATTERN):
            velocity = 70 if step % 4 == 0 else 56
            notes.append((offset + bar * BAR + step / 2, 1.2, keys[index], velocity))
    return notes


def pad(offset):
    return [(offset + bar * BAR, BAR * 0.98, key, 48) for bar, (_, tones) in enumerate(CHORDS) for key in tones[:3]]


def bass(offset):
    notes = []
    for bar, (root, _) in enumerate(CHORDS):
        notes += [(offset + bar * BAR, 1.8, root, 70), (offset + bar * BAR + 2, 1.8, root + 7, 60)]
    return notes


def parts(passes):
    offsets = [p * LOOP_BEATS for p in range(passes)]
    return {
        0: (HARP, [n for o in offsets for n in harp(o)]),
        1: (STRINGS, [n for o in offsets for n in pad(o)]),
        2: (BASS, [n for o in offsets for n in bass(o)]),
    }


# Volume (7), pan (10) and reverb send (91) per channel.
CONTROLS = [(0, 7, 100), (0, 10, 52), (0, 91, 80), (1, 7, 70), (1, 10, 76), (1, 91, 90),
            (2, 7, 96), (2, 10, 64), (2, 91, 40)]


def main():
    samples = write_loop(parts(2), BEATS_PER_MINUTE, LOOP_BEATS, OUTPUT, 3, PEAK_DB, controls=CONTROLS)
    print(f"make-menu-loop: wrote res/menu_loop.ogg ({os.path.getsize(OUTPUT)} bytes, {samples} samples)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Renders the main menu's music, res/menu_loop.ogg: a calm, slow piece in D major (harp
arpeggios over a soft string pad and an upright bass) of 24 bars at 72 beats a minute, exactly
80 seconds, that the game loops while the menus show. Three sections of 8 bars:

- A: the harp rising and falling over the pad;
- B: in B minor, the harp's figure turned downwards and the strings singing a slow line
  above their pad;
- A': the first changes again, the strings' line now answering the harp.

Seamless like the table's loop: the piece is rendered twice in a row, the second pass is kept
and its end crossfaded into what came before it (midi.seamless_loop), and it is exactly
LOOP_BEATS beats long to the sample (3,528,000 samples). Check the seam with

    python3 tools/sound/plot-wave.py res/menu_loop.ogg seam.png --seam 20

and each section's level (peak about -7 dB, RMS about -23 dB) with
`sox res/menu_loop.ogg -n trim 0 26.667 stats` and so on.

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
PEAK_DB = -6.2  # quieter than the table's loop: the menus are a place to rest

HARP, STRINGS, BASS = 46, 49, 32

# One chord per bar: (bass root, chord tones for the harp from low to high).
A_CHORDS = [
    (38, [62, 66, 69, 73]),   # Dmaj7
    (47, [59, 62, 66, 69]),   # Bm7
    (43, [59, 62, 66, 67]),   # Gmaj7
    (45, [57, 62, 64, 67]),   # A7sus4
    (42, [57, 61, 64, 66]),   # F#m7
    (47, [59, 62, 66, 69]),   # Bm7
    (40, [59, 62, 64, 67]),   # Em7
    (45, [57, 61, 64, 67]),   # A7, back to the top
]
B_CHORDS = [
    (47, [61, 62, 66, 69]),   # Bm9
    (43, [59, 62, 66, 67]),   # Gmaj7
    (40, [59, 62, 64, 67]),   # Em7
    (42, [58, 61, 64, 66]),   # F#7
    (47, [59, 62, 66, 69]),   # Bm7
    (43, [59, 62, 66, 67]),   # Gmaj7
    (40, [59, 62, 64, 67]),   # Em7
    (45, [57, 62, 64, 67]),   # A7sus4, into the top
]

# The harp's eighths in a bar, as indices into the chord tones (a gentle rise and fall, with
# the top an octave above the chord's first tone).
PATTERN = [0, 1, 2, 3, 4, 3, 2, 1]
# In the minor section the figure starts at the top and falls.
FALLING = [4, 3, 2, 1, 0, 1, 2, 3]

# The strings' slow line, per bar: (beat, length in beats, key); none in the first section.
B_LINE = [
    [(0, 3, 78), (3, 1, 76)], [(0, 4, 74)], [(0, 2, 71), (2, 2, 74)], [(0, 4, 73)],
    [(0, 3, 74), (3, 1, 76)], [(0, 2, 78), (2, 2, 79)], [(0, 4, 76)], [(0, 2, 74), (2, 2, 73)],
]
A_LINE = [
    [(2, 2, 73)], [(0, 3, 74), (3, 1, 73)], [(0, 4, 71)], [(2, 2, 69)],
    [(0, 3, 73), (3, 1, 71)], [(0, 4, 74)], [(0, 2, 71), (2, 2, 67)], [(0, 4, 69)],
]

# The form: (chords, harp figure, the strings' line or none).
FORM = [(A_CHORDS, PATTERN, None), (B_CHORDS, FALLING, B_LINE), (A_CHORDS, PATTERN, A_LINE)]
BARS = [(chord, figure, line[index] if line else [])
        for chords, figure, line in FORM for index, chord in enumerate(chords)]
LOOP_BEATS = len(BARS) * BAR


def harp(offset):
    notes = []
    for bar, ((_, tones), figure, _) in enumerate(BARS):
        keys = tones + [tones[0] + 12]
        for step, index in enumerate(figure):
            velocity = 70 if step % 4 == 0 else 56
            notes.append((offset + bar * BAR + step / 2, 1.2, keys[index], velocity))
    return notes


def pad(offset):
    return [(offset + bar * BAR, BAR * 0.98, key, 48) for bar, ((_, tones), _, _) in enumerate(BARS) for key in tones[:3]]


def line(offset):
    return [(offset + bar * BAR + beat, length * 0.97, key, 44)
            for bar, (_, _, notes) in enumerate(BARS) for beat, length, key in notes]


def bass(offset):
    notes = []
    for bar, ((root, _), _, _) in enumerate(BARS):
        notes += [(offset + bar * BAR, 1.8, root, 70), (offset + bar * BAR + 2, 1.8, root + 7, 60)]
    return notes


def parts(passes):
    offsets = [p * LOOP_BEATS for p in range(passes)]
    return {
        0: (HARP, [n for o in offsets for n in harp(o)]),
        1: (STRINGS, [n for o in offsets for n in pad(o) + line(o)]),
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

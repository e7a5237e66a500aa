#!/usr/bin/env python3
"""Renders the poker table's music, res/table_loop.ogg: a calm lounge tune in F major (electric
piano, vibraphone, upright bass, brushed ride cymbal) of 16 bars at 96 beats a minute,
exactly 40 seconds, that the game loops.

The loop has no click at its seam: the tune is rendered twice in a row and the second
time is kept, so its start already holds what rings on from its own end (reverb, bass,
cymbal). Its last 50 ms are crossfaded into the 50 ms that came before it in the rendering,
so the final sample leads into the first exactly as the rendering did. The kept piece is
exactly LOOP_BEATS beats long to the sample (40 s x 44100 = 1,764,000 samples), and Vorbis
keeps the sample count. Check the seam with

    python3 tools/sound/plot-wave.py res/table_loop.ogg seam.png --seam 20

For generating only (Debian: fluidsynth fluid-soundfont-gm sox vorbis-tools):

    python3 tools/music/make-table-loop.py
"""

import os

from midi import write_loop

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join(ROOT, "res", "table_loop.ogg")

BEATS_PER_MINUTE = 96
BAR = 4
LOOP_BEATS = 16 * BAR
PEAK_DB = -5.0  # background music: below the table's sound effects
SWING = 2 / 3    # the off-beat eighth of a swung beat

E_PIANO, VIBES, BASS = 4, 11, 32
RIDE, PEDAL_HAT, KICK = 51, 44, 36

# One chord per bar (two in bar 15): (beat in the bar, bass root, piano voicing).
CHORDS = [
    [(0, 41, [57, 60, 64, 65])],                              # Fmaj7
    [(0, 38, [57, 60, 62, 65])],                              # Dm7
    [(0, 43, [58, 62, 65, 67])],                              # Gm7
    [(0, 36, [58, 62, 64, 67])],                              # C9
    [(0, 45, [55, 60, 64, 67])],                              # Am7
    [(0, 38, [54, 57, 60, 64])],                              # D9
    [(0, 43, [58, 62, 65, 67])],                              # Gm7
    [(0, 36, [58, 62, 64, 67])],                              # C9
    [(0, 41, [57, 60, 64, 65])],                              # Fmaj7
    [(0, 41, [57, 60, 63, 65])],                              # F7
    [(0, 46, [57, 58, 62, 65])],                              # Bbmaj7
    [(0, 46, [56, 61, 65, 67])],                              # Bbm6
    [(0, 45, [55, 60, 64, 67])],                              # Am7
    [(0, 38, [54, 57, 60, 64])],                              # D9
    [(0, 43, [58, 62, 65, 67]), (2, 36, [58, 62, 64, 67])],   # Gm7 C9
    [(0, 41, [57, 60, 64, 65])],                              # Fmaj7, back to the top
]

# The vibraphone's tune, per bar: (beat in the bar, length in beats, key).
S = SWING
MELODY = [
    [(0, 1, 72), (1, S, 69), (1 + S, 1 - S, 67), (2, 2, 69)],
    [(0, 1.5, 65), (2, 1, 69), (3, 1, 72)],
    [(0, 1, 74), (1, S, 72), (1 + S, 1 - S, 70), (2, 2, 69)],
    [(0, 2, 67), (2 + S, 2 - S, 64)],
    [(0, 1, 72), (1, S, 76), (1 + S, 1 - S, 74), (2, 2, 72)],
    [(0, 1.5, 69), (2, 1, 66), (3, 1, 69)],
    [(0, 1, 70), (1, 1, 74), (2, 1, 77), (3, 1, 74)],
    [(0, 3, 72), (3, 1, 70)],
    [(0, 1.5, 69), (2, 1, 72), (3, 1, 76)],
    [(0, 2, 75), (2, S, 74), (2 + S, 2 - S, 72)],
    [(0, 1, 74), (1, S, 77), (1 + S, 1 - S, 74), (2, 2, 69)],
    [(0, 2, 73), (2, 2, 70)],
    [(0, 1, 72), (1, 1, 69), (2, 1, 67), (3, 1, 64)],
    [(0, 2, 66), (2, 1, 69), (3, 1, 72)],
    [(0, 1, 70), (1, 1, 69), (2, 1, 67), (3, 1, 64)],
    [(0, 3, 65)],
]


def fit(key):
    """Into the walking bass's range, E1 to D3."""
    while key > 50:
        key -= 12
    while key < 28:
        key += 12
    return key


def bass_line(offset):
    """A walking bass: root, fifth, octave (or the second chord's root), then a half step
    into the next root from whichever side is nearer."""
    notes = []
    for bar in range(len(CHORDS)):
        root = CHORDS[bar][0][1]
        third_beat = CHORDS[bar][1][1] if len(CHORDS[bar]) > 1 else fit(root + 12)
        target = CHORDS[(bar + 1) % len(CHORDS)][0][1]
        approach = min((fit(target - 1), fit(target + 1)), key=lambda k: abs(k - third_beat))
        for beat, key in enumerate([root, fit(root + 7), third_beat, approach]):
            notes.append((offset + bar * BAR + beat, 0.9, key, 86 if beat == 0 else 74))
    return notes


def piano_comping(offset):
    """Soft chords on the beat and on the swung off-beat of 2, as a lounge pianist plays."""
    notes = []
    for bar in range(len(CHORDS)):
        for beat, _, voicing in CHORDS[bar]:
            start = offset + bar * BAR + beat
            hits = [(0, 1.4, 58)] if len(CHORDS[bar]) > 1 else [(0, 1.4, 60), (1 + SWING, 2.2 - SWING, 52)]
            for at, length, velocity in hits:
                notes += [(start + at, length, key, velocity) for key in voicing]
    return notes


def melody(offset):
    return [(offset + bar * BAR + beat, length * 0.95, key, 78 if beat == 0 else 70)
            for bar, notes in enumerate(MELODY) for beat, length, key in notes]


def drums(offset):
    notes = []
    for bar in range(len(CHORDS)):
        start = offset + bar * BAR
        for beat, velocity in [(0, 52), (1, 46), (1 + SWING, 36), (2, 50), (3, 46), (3 + SWING, 36)]:
            notes.append((start + beat, 0.3, RIDE, velocity))
        notes += [(start + 1, 0.2, PEDAL_HAT, 44), (start + 3, 0.2, PEDAL_HAT, 44), (start, 0.3, KICK, 40)]
    return notes


def parts(passes):
    offsets = [p * LOOP_BEATS for p in range(passes)]
    return {
        0: (E_PIANO, [n for o in offsets for n in piano_comping(o)]),
        1: (VIBES, [n for o in offsets for n in melody(o)]),
        2: (BASS, [n for o in offsets for n in bass_line(o)]),
        9: (None, [n for o in offsets for n in drums(o)]),
    }


# Volume (7), pan (10) and reverb send (91) per channel.
CONTROLS = [(0, 7, 92), (0, 10, 44), (0, 91, 60), (1, 7, 100), (1, 10, 84), (1, 91, 70),
            (2, 7, 110), (2, 10, 64), (2, 91, 30), (9, 7, 80), (9, 10, 70), (9, 91, 50)]


def main():
    samples = write_loop(parts(2), BEATS_PER_MINUTE, LOOP_BEATS, OUTPUT, 2, PEAK_DB, controls=CONTROLS)
    print(f"make-table-loop: wrote res/table_loop.ogg ({os.path.getsize(OUTPUT)} bytes, {samples} samples)")


if __name__ == "__main__":
    main()

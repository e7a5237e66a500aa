#!/usr/bin/env python3
"""Renders the poker table's music, res/table_loop.ogg: a calm lounge tune in F major (electric
piano, vibraphone, upright bass, brushed ride cymbal) at 96 beats a minute, exactly two minutes,
that the game loops. Three sections of 16 bars, so that a player at the table hears the tune
come back only after two minutes:

- A: the vibraphone's tune over ii-V-I changes, piano comping, a walking bass, the ride cymbal;
- B: a bridge in D minor; the electric piano takes the tune, the vibraphone holds the chords,
  the bass plays two to the bar for its first half and walks again to lead back, and the
  drummer moves to the hi-hat with a side stick on four;
- A': the first changes again, the vibraphone playing its tune freely (the melody varied,
  pushed and filled in), which leads back to the top.

The loop has no click at its seam: the tune is rendered twice in a row and the second
time is kept, so its start already holds what rings on from its own end (reverb, bass,
cymbal). Its last 50 ms are crossfaded into the 50 ms that came before it in the rendering,
so the final sample leads into the first exactly as the rendering did. The kept piece is
exactly LOOP_BEATS beats long to the sample (120 s x 44100 = 5,292,000 samples), and Vorbis
keeps the sample count. Check the seam with

    python3 tools/sound/plot-wave.py res/table_loop.ogg seam.png --seam 20

and the level of each section (peak and RMS, about -5 dB and -22 dB) with

    sox res/table_loop.ogg -n trim 0 40 stats; sox res/table_loop.ogg -n trim 40 40 stats; ...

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
PEAK_DB = -5.0  # background music: below the table's sound effects
SWING = 2 / 3    # the off-beat eighth of a swung beat
S = SWING

E_PIANO, VIBES, BASS = 4, 11, 32
RIDE, PEDAL_HAT, CLOSED_HAT, SIDE_STICK, KICK = 51, 44, 42, 37, 36

# Chord voicings for the piano (rootless, around middle C).
FMAJ7, F7, DM7, GM7, C9 = [57, 60, 64, 65], [57, 60, 63, 65], [57, 60, 62, 65], [58, 62, 65, 67], [58, 62, 64, 67]
AM7, D9, BBMAJ7, BBM6 = [55, 60, 64, 67], [54, 57, 60, 64], [57, 58, 62, 65], [56, 61, 65, 67]
DM9, EM7B5, A7B9, G13 = [53, 57, 60, 64], [55, 58, 62, 64], [55, 58, 61, 64], [53, 57, 59, 64]

# One chord per bar or two: (beat in the bar, bass root, piano voicing).
A_CHORDS = [
    [(0, 41, FMAJ7)], [(0, 38, DM7)], [(0, 43, GM7)], [(0, 36, C9)],
    [(0, 45, AM7)], [(0, 38, D9)], [(0, 43, GM7)], [(0, 36, C9)],
    [(0, 41, FMAJ7)], [(0, 41, F7)], [(0, 46, BBMAJ7)], [(0, 46, BBM6)],
    [(0, 45, AM7)], [(0, 38, D9)], [(0, 43, GM7), (2, 36, C9)], [(0, 41, FMAJ7)],
]
B_CHORDS = [
    [(0, 38, DM9)], [(0, 40, EM7B5), (2, 45, A7B9)], [(0, 38, DM9)], [(0, 43, GM7), (2, 36, C9)],
    [(0, 41, FMAJ7)], [(0, 46, BBMAJ7)], [(0, 40, EM7B5)], [(0, 45, A7B9)],
    [(0, 38, DM9)], [(0, 43, G13)], [(0, 43, GM7)], [(0, 36, C9)],
    [(0, 45, AM7)], [(0, 38, D9)], [(0, 46, BBMAJ7), (2, 46, BBM6)], [(0, 43, GM7), (2, 36, C9)],
]

# The tunes, per bar: (beat in the bar, length in beats, key).
A_TUNE = [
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
# The bridge's tune, for the electric piano: longer lines, answering the A tune's shapes.
B_TUNE = [
    [(0, 1.5, 69), (2, 1, 72), (3, 1, 74)],
    [(0, 2, 76), (2, 1, 73), (3, 1, 70)],
    [(0, 3, 69), (3, 1, 65)],
    [(0, 1, 67), (1, S, 70), (1 + S, 1 - S, 74), (2, 2, 72)],
    [(0, 2, 69), (2, 1, 72), (3, 1, 76)],
    [(0, 3, 74), (3, 1, 72)],
    [(0, 1, 70), (1, 1, 67), (2, 1, 64), (3, 1, 62)],
    [(0, 3, 61), (3, 1, 64)],
    [(0, 1, 65), (1, S, 69), (1 + S, 1 - S, 72), (2, 2, 76)],
    [(0, 1.5, 77), (2, 1, 76), (3, 1, 74)],
    [(0, 2, 74), (2, S, 72), (2 + S, 2 - S, 70)],
    [(0, 3, 69), (3, 1, 67)],
    [(0, 1, 72), (1, 1, 76), (2, 1, 79), (3, 1, 76)],
    [(0, 2, 78), (2, 1, 76), (3, 1, 72)],
    [(0, 2, 74), (2, 2, 73)],
    [(0, 1, 72), (1, 1, 70), (2, 1, 67), (3, 1, 64)],
]
# The A tune played freely: pushed, filled in where it rested, higher at its peaks; its last
# bar walks up into the top of the tune.
A_FREE = [
    [(0, 1, 72), (1, S, 74), (1 + S, 1 - S, 72), (2, 1, 69), (3, 1, 67)],
    [(0, 2, 65), (2, S, 69), (2 + S, 1 - S, 72), (3, 1, 76)],
    [(0, 1 + S, 77), (1 + S, 1 - S, 74), (2, 1, 72), (3, 1, 70)],
    [(0, 2, 69), (2, S, 67), (2 + S, 1 - S, 64), (3, 1, 62)],
    [(0, 1, 64), (1, 1, 67), (2, 1, 72), (3, 1, 76)],
    [(0, 2, 78), (2, S, 76), (2 + S, 1 - S, 74), (3, 1, 72)],
    [(0, 1, 70), (1, S, 74), (1 + S, 1 - S, 77), (2, 1, 79), (3, 1, 77)],
    [(0, 2, 76), (2, 1, 74), (3, 1, 70)],
    [(0, 1, 72), (1, 1, 76), (2, 2, 81)],
    [(0, 1, 79), (1, S, 77), (1 + S, 1 - S, 75), (2, 2, 72)],
    [(0, 1, 74), (1, 1, 77), (2, 1, 81), (3, 1, 77)],
    [(0, 2, 73), (2, 1, 70), (3, 1, 67)],
    [(0, 1, 72), (1, S, 69), (1 + S, 1 - S, 67), (2, 1, 64), (3, 1, 67)],
    [(0, 1, 66), (1, 1, 69), (2, 1, 72), (3, 1, 74)],
    [(0, 1, 70), (1, 1, 74), (2, 1, 72), (3, 1, 70)],
    [(0, 2, 65), (2 + S, 1 - S, 67), (3, 1, 69)],
]

# The form, section by section: (chords, tune, who plays the tune, bars of two-feel bass at the
# start, drum groove).
FORM = [
    (A_CHORDS, A_TUNE, "vibes", 0, "ride"),
    (B_CHORDS, B_TUNE, "piano", 8, "hat"),
    (A_CHORDS, A_FREE, "vibes", 0, "ride"),
]
BARS = [(chords, tune, lead, index < two_feel, groove)
        for chords_list, tune_list, lead, two_feel, groove in FORM
        for index, (chords, tune) in enumerate(zip(chords_list, tune_list))]
LOOP_BEATS = len(BARS) * BAR


def fit(key):
    """Into the walking bass's range, E1 to D3."""
    while key > 50:
        key -= 12
    while key < 28:
        key += 12
    return key


def bass_line(offset):
    """A walking bass: root, fifth, octave (or the second chord's root), then a half step
    into the next root from whichever side is nearer. In two-feel bars: root and fifth (or
    the second chord's root) as half notes."""
    notes = []
    for bar, (chords, _, _, two_feel, _) in enumerate(BARS):
        start = offset + bar * BAR
        root = chords[0][1]
        third_beat = chords[1][1] if len(chords) > 1 else fit(root + 12)
        if two_feel:
            second = chords[1][1] if len(chords) > 1 else fit(root + 7)
            notes += [(start, 1.9, root, 86), (start + 2, 1.9, second, 76)]
            continue
        target = BARS[(bar + 1) % len(BARS)][0][0][1]
        approach = min((fit(target - 1), fit(target + 1)), key=lambda k: abs(k - third_beat))
        for beat, key in enumerate([root, fit(root + 7), third_beat, approach]):
            notes.append((start + beat, 0.9, key, 86 if beat == 0 else 74))
    return notes


def piano_comping(offset):
    """Soft chords on the beat and on the swung off-beat of 2, as a lounge pianist plays;
    softer while the piano also plays the tune."""
    notes = []
    for bar, (chords, _, lead, _, _) in enumerate(BARS):
        softer = 12 if lead == "piano" else 0
        for beat, _, voicing in chords:
            start = offset + bar * BAR + beat
            hits = [(0, 1.4, 58)] if len(chords) > 1 else [(0, 1.4, 60), (1 + SWING, 2.2 - SWING, 52)]
            for at, length, velocity in hits:
                notes += [(start + at, length, key, velocity - softer) for key in voicing]
    return notes


def tune(offset, player):
    return [(offset + bar * BAR + beat, length * 0.95, key, 78 if beat == 0 else 70)
            for bar, (_, notes, lead, _, _) in enumerate(BARS) if lead == player
            for beat, length, key in notes]


def vibes_chords(offset):
    """Behind the piano's tune the vibraphone holds each chord's upper notes, an octave up."""
    return [(offset + bar * BAR + beat, 1.9 if len(chords) > 1 else 3.8, key + 12, 38)
            for bar, (chords, _, lead, _, _) in enumerate(BARS) if lead == "piano"
            for beat, _, voicing in chords for key in voicing[1:]]


def drums(offset):
    notes = []
    for bar, (_, _, _, _, groove) in enumerate(BARS):
        start = offset + bar * BAR
        if groove == "ride":
            for beat, velocity in [(0, 52), (1, 46), (1 + SWING, 36), (2, 50), (3, 46), (3 + SWING, 36)]:
                notes.append((start + beat, 0.3, RIDE, velocity))
            notes += [(start + 1, 0.2, PEDAL_HAT, 44), (start + 3, 0.2, PEDAL_HAT, 44)]
        else:
            for beat, velocity in [(0, 40), (1, 36), (1 + SWING, 28), (2, 40), (3, 36), (3 + SWING, 28)]:
                notes.append((start + beat, 0.2, CLOSED_HAT, velocity))
            notes.append((start + 3, 0.2, SIDE_STICK, 34))
        notes.append((start, 0.3, KICK, 40))
    return notes


def parts(passes):
    offsets = [p * LOOP_BEATS for p in range(passes)]
    return {
        0: (E_PIANO, [n for o in offsets for n in piano_comping(o)]),
        1: (VIBES, [n for o in offsets for n in tune(o, "vibes") + vibes_chords(o)]),
        2: (BASS, [n for o in offsets for n in bass_line(o)]),
        3: (E_PIANO, [n for o in offsets for n in tune(o, "piano")]),
        9: (None, [n for o in offsets for n in drums(o)]),
    }


# Volume (7), pan (10) and reverb send (91) per channel.
CONTROLS = [(0, 7, 92), (0, 10, 44), (0, 91, 60), (1, 7, 100), (1, 10, 84), (1, 91, 70),
            (2, 7, 110), (2, 10, 64), (2, 91, 30), (3, 7, 94), (3, 10, 52), (3, 91, 64),
            (9, 7, 80), (9, 10, 70), (9, 91, 50)]


def main():
    samples = write_loop(parts(2), BEATS_PER_MINUTE, LOOP_BEATS, OUTPUT, 2, PEAK_DB, controls=CONTROLS)
    print(f"make-table-loop: wrote res/table_loop.ogg ({os.path.getsize(OUTPUT)} bytes, {samples} samples)")


if __name__ == "__main__":
    main()

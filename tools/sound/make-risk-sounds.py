#!/usr/bin/env python3
"""Makes the risk ladders' sound effects in res/ with the tools of make-sounds.py (note data
through fluidsynth and the FluidR3 General MIDI soundfont, levelled with sox): "won" when a
rung is won, and for each rung 1..4 the needle's two strokes per sweep, "risikoNa" as it
starts a sweep and "risikoNb" as it passes the middle, rising in pitch as the ladder climbs
so the player hears the tension grow. For generating only (Debian: sox fluidsynth
fluid-soundfont-gm):

    python3 tools/sound/make-risk-sounds.py
"""

import importlib.util
import os
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_sounds", os.path.join(HERE, "make-sounds.py"))
sounds = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sounds)

VIBES, GLOCKENSPIEL, MARIMBA, WOODBLOCK, PIZZICATO = 11, 9, 12, 115, 45

# The needle strikes four times a second, so its strokes are short and quieter than the
# table's clicks; "won" is a bright moment just under the win sounds.
sounds.LEVELS.update({"won": -4.0})
for rung in range(1, 5):
    sounds.LEVELS.update({f"risiko{rung}a": -11.0 + rung, f"risiko{rung}b": -14.0 + rung})

TUNES = [("won", 180, {
    0: (VIBES, [(0, 0.5, 79, 100), (0.5, 0.5, 84, 104), (1, 1.5, 88, 112)]),
    1: (GLOCKENSPIEL, [(1, 1.5, 96, 90)]),
}, 1.0)]
for rung in range(1, 5):
    high = 69 + 3 * rung
    # "a": a wood tick with a marimba note of the rung; "b": a lower, softer tock.
    TUNES.append((f"risiko{rung}a", 240, {0: (WOODBLOCK, [(0, 0.25, 76, 110)]),
                                          1: (MARIMBA, [(0, 0.5, high, 96)])}, 0.3))
    TUNES.append((f"risiko{rung}b", 240, {0: (WOODBLOCK, [(0, 0.25, 72, 90)]),
                                          1: (PIZZICATO, [(0, 0.5, high - 7, 80)])}, 0.3))


def main():
    with tempfile.TemporaryDirectory() as work:
        names = [sounds.tune(*t, work) for t in TUNES]
    sounds.report(names)
    print(f"make-risk-sounds: wrote {len(names)} sounds into res/")


if __name__ == "__main__":
    main()

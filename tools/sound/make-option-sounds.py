#!/usr/bin/env python3
"""Makes the sounds of the options screen in res/ with the helpers of make-sounds.py, in the same
form and levels as the table's effects (16-bit mono PCM WAV at 44100 Hz, the plain RIFF layout
the game reads):

- snd_toggle: a toggle switched, a soft low knock under a bright click (0.07 s);
- snd_slider: one tick of a volume slider moving, short and high (0.03 s); the options play
  it at the new sound volume, so moving that slider lets the player hear the level.

Prints the peak and RMS level of each and fails if one clips. Needs sox (Debian: sox):

    python3 tools/sound/make-option-sounds.py
"""

import importlib.util
import os
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_sounds", os.path.join(HERE, "make-sounds.py"))
sounds = importlib.util.module_from_spec(spec)
spec.loader.exec_module(sounds)

# Peak levels in dBFS, beside the table's button (-8) and bet step (-10).
sounds.LEVELS.update({"snd_toggle": -8.0, "snd_slider": -12.0})


def toggle(work):
    knock = os.path.join(work, "knock.wav")
    sounds.tone(knock, 0.07, "sine", 220, effects=["fade", "l", 0, 0.07, 0.065])
    click = os.path.join(work, "click.wav")
    sounds.tone(click, 0.07, "pinknoise", effects=["highpass", 2500, "fade", "l", 0, 0.018, 0.017, "pad", 0, 0.052])
    out = os.path.join(work, "toggle.wav")
    sounds.mix(out, knock, click)
    return sounds.finish(out, "snd_toggle", work)


def slider(work):
    tick = os.path.join(work, "slider.wav")
    sounds.tone(tick, 0.03, "sine", 2093, "sine", 3136, effects=["remix", "-", "fade", "l", 0, 0.03, 0.027])
    return sounds.finish(tick, "snd_slider", work)


def main():
    with tempfile.TemporaryDirectory() as work:
        names = [toggle(work), slider(work)]
    sounds.report(names)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Makes the sounds of the options screen in res/ with sox, in the same form and levels as the
table's effects (16-bit mono PCM WAV at 44100 Hz, the plain RIFF layout the game reads):

- snd_toggle: a toggle switched, a soft low knock under a bright click (0.07 s);
- snd_slider: one tick of a volume slider moving, short and high (0.03 s); the options play
  it at the new sound volume, so moving that slider lets the player hear the level.

Prints the peak and RMS level of each and fails if one clips. Needs sox (Debian: sox):

    python3 tools/sound/make-option-sounds.py
"""

import os
import re
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "res")
RATE = 44100
# Peak levels in dBFS, beside the table's button (-8) and bet step (-10).
LEVELS = {"snd_toggle": -8.0, "snd_slider": -12.0}


def sox(*args):
    subprocess.run(["sox", "-R", "-q", *[str(a) for a in args]], check=True)


def tone(path, seconds, *synth, effects=()):
    sox("-n", "-r", RATE, "-b", 16, "-c", 1, path, "synth", seconds, *synth, *effects)


def finish(source, name, work):
    levelled = os.path.join(work, name + ".levelled.wav")
    sox(source, "-r", RATE, "-b", 16, "-c", 1, levelled, "gain", "-n", LEVELS[name])
    with wave.open(levelled, "rb") as src:
        frames = src.readframes(src.getnframes())
    with wave.open(os.path.join(RES, name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    return name


def toggle(work):
    knock = os.path.join(work, "knock.wav")
    tone(knock, 0.07, "sine", 220, effects=["fade", "l", 0, 0.07, 0.065])
    click = os.path.join(work, "click.wav")
    tone(click, 0.07, "pinknoise", effects=["highpass", 2500, "fade", "l", 0, 0.018, 0.017, "pad", 0, 0.052])
    out = os.path.join(work, "toggle.wav")
    sox("-m", knock, click, out)
    return finish(out, "snd_toggle", work)


def slider(work):
    tick = os.path.join(work, "slider.wav")
    tone(tick, 0.03, "sine", 2093, "sine", 3136, effects=["remix", "-", "fade", "l", 0, 0.03, 0.027])
    return finish(tick, "snd_slider", work)


def report(names):
    for name in names:
        stats = subprocess.run(["sox", os.path.join(RES, name + ".wav"), "-n", "stats"],
                               capture_output=True, text=True, check=True).stderr
        peak = float(re.search(r"Pk lev dB\s+(\S+)", stats).group(1))
        rms = float(re.search(r"RMS lev dB\s+(\S+)", stats).group(1))
        seconds = float(re.search(r"Length s\s+(\S+)", stats).group(1))
        print(f"{name:16} {seconds:8.3f} {peak:8.2f} {rms:8.2f}")
        if peak > -1.0:
            sys.exit(f"make-option-sounds: {name} is too loud (peak above -1 dBFS)")


def main():
    with tempfile.TemporaryDirectory() as work:
        names = [toggle(work), slider(work)]
    report(names)


if __name__ == "__main__":
    main()

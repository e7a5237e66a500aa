#!/usr/bin/env python3
"""Makes the sound effects of two side games in res/ with the helpers of make-sounds.py (same
format, levels chosen the same way): "roulette_sfx", the click of a sector of the card
roulette passing its pointer (a short wooden tick with a metallic ring, quiet enough to repeat
a dozen times a second), and "card_flip", a card of find the queen turned over (a soft swish
of paper ending in a light snap). For generating only (Debian: sox):

    python3 tools/sound/make-side-game-sounds.py
"""

import importlib.util
import os
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_sounds", os.path.join(HERE, "make-sounds.py"))
sounds = importlib.util.module_from_spec(spec)
spec.loader.exec_module(sounds)

sounds.LEVELS.update({"roulette_sfx": -11.0, "card_flip": -12.0})


def roulette_tick(work):
    wood = os.path.join(work, "tick_wood.wav")
    ring = os.path.join(work, "tick_ring.wav")
    sounds.tone(wood, 0.018, "noise", effects=["sinc", "1800-5200", "fade", "l", 0, 0.018, 0.016])
    sounds.tone(ring, 0.05, "sine", 2350, effects=["fade", "l", 0, 0.05, 0.048, "vol", 0.3])
    out = os.path.join(work, "tick.wav")
    sounds.mix(out, wood, ring)
    return sounds.finish(out, "roulette_sfx", work)


def card_flip(work):
    swish = os.path.join(work, "flip_swish.wav")
    snap = os.path.join(work, "flip_snap.wav")
    sounds.tone(swish, 0.16, "pinknoise", effects=["sinc", "600-6000", "fade", "q", 0.1, 0.16, 0.06, "vol", 0.6])
    sounds.tone(snap, 0.02, "noise", effects=["highpass", 3000, "fade", "l", 0, 0.02, 0.018, "vol", 0.4, "pad", 0.14])
    out = os.path.join(work, "flip.wav")
    sounds.mix(out, swish, snap)
    return sounds.finish(out, "card_flip", work)


def main():
    with tempfile.TemporaryDirectory() as work:
        names = [roulette_tick(work), card_flip(work)]
    sounds.report(names)


if __name__ == "__main__":
    main()

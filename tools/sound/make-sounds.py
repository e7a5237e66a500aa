#!/usr/bin/env python3
"""Makes the poker table's sound effects in res/ as 16-bit mono PCM WAV files at 44100 Hz:
the clicks, clacks and blips with sox (noise and tone generators, filters, envelopes), the
musical ones from note data through fluidsynth and the FluidR3 General MIDI soundfont.
Every sound is brought to the peak level of its kind (see LEVELS) so that they sit
together, then written as the plain RIFF layout the game's reader takes (a 16-byte "fmt "
chunk followed at once by "data"). Prints the peak and RMS level of each file and fails
if one clips. For generating only (Debian: sox fluidsynth fluid-soundfont-gm):

    python3 tools/sound/make-sounds.py          # every sound
    python3 tools/sound/make-sounds.py side     # the side games' sounds only
"""

import os
import re
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "res")
sys.path.insert(0, os.path.join(ROOT, "tools", "music"))
from midi import RATE, render  # noqa: E402

# Peak level in dBFS of each sound, chosen by ear and by RMS so that they sit together: the
# five reel loops play at once, so each is quiet; sustained tones (hold, loss) peak lower
# than short clicks of the same loudness; the big win is the loudest moment of the table.
LEVELS = {"shuffle": -15.0, "snd_button": -8.0, "snd_card_stop": -6.0, "snd_hold": -13.0, "snd_bet_step": -10.0,
          "snd_coin": -7.0, "snd_win_small": -3.0, "snd_win_big": -1.5, "snd_loss": -10.0, "sub_lost": -9.0,
          "snd_menu_select": -9.0, "snd_achievement": -4.0, "snd_levelup": -2.5,
          "snd_higher": -12.0, "snd_lower": -12.0, "snd_card_deal": -9.0, "snd_rest": -8.0}


def sox(*args):
    subprocess.run(["sox", "-R", "-q", *[str(a) for a in args]], check=True)


def tone(path, seconds, *synth, effects=()):
    """A generated sound: sox's synth with the given generators, then effects."""
    sox("-n", "-r", RATE, "-b", 16, "-c", 1, path, "synth", seconds, *synth, *effects)


def mix(path, *sources):
    sox("-m", *sources, path)


def finish(source, name, work):
    """Mono, peak-normalised to the sound's level, written in the plain RIFF layout."""
    levelled = os.path.join(work, name + ".levelled.wav")
    level = LEVELS[name.rstrip("0123456789")]
    sox(source, "-r", RATE, "-b", 16, "-c", 1, levelled, "gain", "-n", level)
    with wave.open(levelled, "rb") as src:
        frames = src.readframes(src.getnframes())
    with wave.open(os.path.join(RES, name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    return name


# ---------------------------------------------------------------------------------------------
# Reels: a split-flap reel turning over, as a seamless loop. Every flap is a short tick (a
# burst of band-passed noise over a tiny ringing tone and a low knock); flaps come in pairs,
# the top half loud and the bottom half softer. The loop holds a whole number of flaps, so
# it repeats without a seam; each reel has its own pitch and rate so that five together
# sound like a machine and not like one reel played five times.

def flap(path, work, band, knock, loudness):
    noise = os.path.join(work, "flap_noise.wav")
    ring = os.path.join(work, "flap_ring.wav")
    low = os.path.join(work, "flap_low.wav")
    tone(noise, 0.012, "noise", effects=["sinc", f"{band * 0.6:.0f}-{band * 1.6:.0f}", "fade", "l", 0, 0.012, 0.011])
    tone(ring, 0.02, "sine", band * 1.35, effects=["fade", "l", 0, 0.02, 0.019, "vol", 0.25])
    tone(low, 0.025, "sine", knock, effects=["fade", "l", 0, 0.025, 0.024, "vol", 0.6])
    mix(path, noise, ring, low)
    sox(path, path + ".v.wav", "vol", loudness)
    os.replace(path + ".v.wav", path)


def reel_loop(index, work):
    flaps_per_second = 21.0 + index * 1.1
    period = round(RATE / flaps_per_second)
    pairs = round(flaps_per_second / 2)  # about one second of turning
    band = 2300 + index * 180
    knock = 150 + index * 12
    pieces = []
    for i, loudness in enumerate((1.0, 0.62)):
        piece = os.path.join(work, f"flap{index}_{i}.wav")
        flap(piece, work, band, knock, loudness)
        # One flap per period: padded with silence and cut to exactly `period` samples.
        padded = piece + ".period.wav"
        sox(piece, padded, "pad", 0, f"{period}s", "trim", 0, f"{period}s")
        pieces.append(padded)
    pair = os.path.join(work, f"pair{index}.wav")
    sox(*pieces, pair)
    turns = os.path.join(work, f"turns{index}.wav")
    sox(pair, turns, "repeat", pairs - 1)
    # Start the loop 2 ms before a flap: it is heard at once, and it starts over in the quiet
    # after the previous flap has died away.
    lead = RATE // 500
    head, tail = os.path.join(work, f"head{index}.wav"), os.path.join(work, f"tail{index}.wav")
    sox(turns, head, "trim", 0, f"{period - lead}s")
    sox(turns, tail, "trim", f"{period - lead}s")
    loop = os.path.join(work, f"shuffle{index}.wav")
    sox(tail, head, loop)
    return finish(loop, f"shuffle{index}", work)


# ---------------------------------------------------------------------------------------------
# Single effects.

def button(work):
    click = os.path.join(work, "button_click.wav")
    body = os.path.join(work, "button_body.wav")
    tone(click, 0.006, "noise", effects=["highpass", 2500, "fade", "l", 0, 0.006, 0.005])
    tone(body, 0.05, "sine", 620, effects=["fade", "l", 0, 0.05, 0.047, "vol", 0.7])
    out = os.path.join(work, "button.wav")
    mix(out, click, body)
    return finish(out, "snd_button", work)


def card_stop(work):
    clack = os.path.join(work, "stop_clack.wav")
    knock = os.path.join(work, "stop_knock.wav")
    tone(clack, 0.03, "noise", effects=["sinc", "900-4000", "fade", "l", 0, 0.03, 0.028])
    tone(knock, 0.09, "sine", "140-90", effects=["fade", "l", 0, 0.09, 0.085, "vol", 0.9])
    out = os.path.join(work, "stop.wav")
    mix(out, clack, knock)
    return finish(out, "snd_card_stop", work)


def hold(work):
    low = os.path.join(work, "hold_low.wav")
    high = os.path.join(work, "hold_high.wav")
    tone(low, 0.07, "sine", 1046.5, effects=["fade", "q", 0.004, 0.07, 0.05])
    tone(high, 0.11, "sine", 1568, effects=["fade", "q", 0.004, 0.11, 0.09])
    out = os.path.join(work, "hold.wav")
    sox(low, high, out)
    return finish(out, "snd_hold", work)


def bet_step(work):
    tick = os.path.join(work, "bet.wav")
    tone(tick, 0.035, "sine", 1760, "sine", 2640, effects=["remix", "-", "fade", "l", 0, 0.035, 0.032])
    return finish(tick, "snd_bet_step", work)


def coin(work):
    partials = []
    for i, (frequency, level) in enumerate([(2637, 1.0), (3951, 0.55), (5274, 0.3), (6645, 0.18)]):
        path = os.path.join(work, f"coin{i}.wav")
        tone(path, 0.22, "sine", frequency, effects=["fade", "l", 0, 0.22, 0.215, "vol", level])
        partials.append(path)
    out = os.path.join(work, "coin.wav")
    mix(out, *partials)
    return finish(out, "snd_coin", work)


def guess(work, name, start, end):
    """Higher or lower: a quick glide up or down with a soft octave above it."""
    glide = os.path.join(work, name + "_glide.wav")
    upper = os.path.join(work, name + "_upper.wav")
    tone(glide, 0.16, "sine", f"{start}-{end}", effects=["fade", "q", 0.006, 0.16, 0.07])
    tone(upper, 0.16, "sine", f"{2 * start}-{2 * end}", effects=["fade", "q", 0.006, 0.16, 0.09, "vol", 0.25])
    out = os.path.join(work, name + ".wav")
    mix(out, glide, upper)
    return finish(out, name, work)


def card_deal(work):
    """Blackjack's hit: a card flicked off the deck, a short swish of filtered noise."""
    swish = os.path.join(work, "deal.wav")
    tone(swish, 0.12, "noise", effects=["sinc", "1800-7000", "fade", "q", 0.02, 0.12, 0.08])
    return finish(swish, "snd_card_deal", work)


def rest(work):
    """Blackjack's stand: two knuckle taps on the table."""
    tap = os.path.join(work, "tap.wav")
    gap = os.path.join(work, "tap_gap.wav")
    tone(tap, 0.07, "sine", "190-110", effects=["fade", "l", 0, 0.07, 0.065])
    tone(gap, 0.05, "sine", 0, effects=["vol", 0])
    out = os.path.join(work, "rest.wav")
    sox(tap, gap, tap, out)
    return finish(out, "snd_rest", work)



def side_game_sounds(work):
    return [guess(work, "snd_higher", 520, 1040), guess(work, "snd_lower", 1040, 520), card_deal(work), rest(work)]


# Musical effects: (name, beats per minute, parts, tail in beats).
VIBES, CELESTA, TRUMPET, BRASS, GLOCKENSPIEL, MARIMBA, TROMBONE, STRINGS, HARP = 11, 8, 56, 61, 9, 12, 57, 48, 46
TUNES = [
    ("snd_win_small", 160, {
        0: (VIBES, [(0, 0.5, 72, 100), (0.5, 0.5, 76, 100), (1, 0.5, 79, 104), (1.5, 2, 84, 112)]),
        1: (CELESTA, [(1.5, 2, 88, 90), (1.5, 2, 91, 80)]),
    }, 1.5),
    ("snd_win_big", 150, {
        0: (TRUMPET, [(0, 0.33, 67, 100), (0.33, 0.33, 72, 104), (0.67, 0.33, 76, 108), (1, 0.75, 79, 112),
                      (1.75, 0.25, 76, 104), (2, 2.5, 84, 120)]),
        1: (BRASS, [(0, 1, 60, 80), (0, 1, 64, 80), (1, 1, 62, 84), (1, 1, 67, 84), (2, 2.5, 60, 96), (2, 2.5, 64, 96),
                    (2, 2.5, 67, 96)]),
        2: (GLOCKENSPIEL, [(2, 0.25, 84, 90), (2.25, 0.25, 88, 90), (2.5, 0.25, 91, 90), (2.75, 0.25, 96, 96),
                           (3, 1.5, 100, 90)]),
        3: (STRINGS, [(2, 2.5, 48, 90), (2, 2.5, 55, 90)]),
        9: (None, [(0, 0.25, 36, 100), (2, 0.25, 36, 120), (2, 2, 49, 110), (3, 1, 57, 80)]),
    }, 2.0),
    ("snd_loss", 100, {
        0: (TROMBONE, [(0, 0.5, 55, 80), (0.5, 0.5, 54, 76), (1, 1.5, 53, 72)]),
        1: (VIBES, [(1, 1.5, 65, 60), (1, 1.5, 56, 60)]),
    }, 1.0),
    # The three steps of a draining win, played highest first.
    ("sub_lost1", 120, {0: (MARIMBA, [(0, 0.5, 76, 100)])}, 1.0),
    ("sub_lost2", 120, {0: (MARIMBA, [(0, 0.5, 72, 100)])}, 1.0),
    ("sub_lost3", 120, {0: (MARIMBA, [(0, 0.5, 67, 100)]), 1: (VIBES, [(0, 1, 55, 80)])}, 1.5),
    # A choice in the menus: two soft harp notes, a fifth apart, in the menu music's key.
    ("snd_menu_select", 180, {0: (HARP, [(0, 0.5, 74, 96), (0.5, 1, 81, 90)]), 1: (CELESTA, [(0.5, 1, 86, 50)])}, 0.8),
    # An achievement earned: a sparkling run up to a held chord, glockenspiel over vibraphone.
    ("snd_achievement", 168, {
        0: (GLOCKENSPIEL, [(0, 0.25, 79, 96), (0.25, 0.25, 84, 100), (0.5, 0.25, 88, 104), (0.75, 1.75, 91, 112)]),
        1: (VIBES, [(0.75, 2, 67, 90), (0.75, 2, 72, 90), (0.75, 2, 76, 90)]),
        2: (CELESTA, [(1, 0.5, 96, 70), (1.5, 1, 100, 64)]),
    }, 1.5),
    # A level reached: a rising trumpet call answered by a brass chord and strings.
    ("snd_levelup", 140, {
        0: (TRUMPET, [(0, 0.25, 65, 100), (0.25, 0.25, 69, 104), (0.5, 0.25, 72, 108), (0.75, 0.5, 77, 112),
                      (1.25, 0.25, 72, 104), (1.5, 2, 77, 118)]),
        1: (BRASS, [(1.5, 2, 53, 92), (1.5, 2, 60, 92), (1.5, 2, 65, 92), (1.5, 2, 69, 92)]),
        2: (STRINGS, [(1.5, 2, 41, 86), (1.5, 2, 48, 86)]),
        3: (GLOCKENSPIEL, [(1.5, 0.5, 89, 80), (2, 1, 93, 76)]),
    }, 1.5),
]


def tune(name, bpm, parts, tail, work):
    midi = os.path.join(work, name + ".mid")
    rendered = os.path.join(work, name + ".render.wav")
    end = max(start + length for _, notes in parts.values() for start, length, _, _ in notes) + tail
    render(parts, bpm, end, midi, rendered, controls=[(c, 91, 40) for c in parts])
    seconds = end * 60 / bpm
    cut = os.path.join(work, name + ".cut.wav")
    sox(rendered, cut, "remix", "-", "trim", 0, f"{seconds:.3f}", "fade", "t", 0.002, f"{seconds:.3f}", f"{min(0.6, seconds / 2):.3f}")
    return finish(cut, name, work)


def report(names):
    print(f"{'sound':16} {'seconds':>8} {'peak dB':>8} {'RMS dB':>8}")
    clipped = []
    for name in names:
        path = os.path.join(RES, name + ".wav")
        stats = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True, check=True).stderr
        peak = float(re.search(r"Pk lev dB\s+(\S+)", stats).group(1))
        rms = float(re.search(r"RMS lev dB\s+(\S+)", stats).group(1))
        seconds = float(re.search(r"Length s\s+(\S+)", stats).group(1))
        print(f"{name:16} {seconds:8.3f} {peak:8.2f} {rms:8.2f}")
        if peak > -1.0:
            clipped.append(name)
    if clipped:
        sys.exit("make-sounds: too loud (peak above -1 dBFS): " + ", ".join(clipped))


def main():
    # With names on the command line only those sounds are made again ("side": the side games').
    wanted = set(sys.argv[1:])
    with tempfile.TemporaryDirectory() as work:
        names = []
        if not wanted:
            names += [reel_loop(i, work) for i in range(5)]
            names += [button(work), card_stop(work), hold(work), bet_step(work), coin(work)]
        names += [tune(*t, work) for t in TUNES if not wanted or t[0] in wanted]
        if not wanted or "side" in wanted:
            names += side_game_sounds(work)
    report(names)
    print(f"make-sounds: wrote {len(names)} sounds into res/")


if __name__ == "__main__":
    main()

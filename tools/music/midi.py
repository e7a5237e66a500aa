"""Note data to sound: writes a one-track General MIDI file from parts of notes and renders it
with fluidsynth and the FluidR3 soundfont. Shared by the music and sound-effect scripts
(Debian: fluidsynth fluid-soundfont-gm).

A piece is a dict channel -> (General MIDI program or None for the drum channel 9, notes);
a note is (start beat, length in beats, key, velocity), keys as MIDI numbers (60 is middle C).
"""

import array
import struct
import os
import subprocess
import sys
import tempfile
import wave

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS_PER_BEAT = 480
RATE = 44100


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track_events(parts, microseconds_per_beat, end_beat, controls=()):
    """Every event as (tick, order, bytes); note-offs sort before note-ons at the same tick.
    controls: (channel, controller, value) set at the start (volume, pan, reverb send)."""
    events = [(0, 0, bytes([0xFF, 0x51, 3]) + struct.pack(">I", microseconds_per_beat)[1:])]
    for channel, controller, value in controls:
        events.append((0, 1, bytes([0xB0 | channel, controller, value])))
    for channel, (program, notes) in parts.items():
        if program is not None:
            events.append((0, 1, bytes([0xC0 | channel, program])))
        for start, length, key, velocity in notes:
            on = round(start * TICKS_PER_BEAT)
            off = round((start + length) * TICKS_PER_BEAT)
            events.append((on, 3, bytes([0x90 | channel, key, velocity])))
            events.append((off, 2, bytes([0x80 | channel, key, 0])))
    events.append((round(end_beat * TICKS_PER_BEAT), 4, bytes([0xFF, 0x2F, 0])))
    return sorted(events)


def midi_file(parts, microseconds_per_beat, end_beat, controls=()):
    body = b""
    now = 0
    for tick, _, data in track_events(parts, microseconds_per_beat, end_beat, controls):
        body += variable_length(tick - now) + data
        now = tick
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    return header + b"MTrk" + struct.pack(">I", len(body)) + body


def last_beat(parts):
    return max(start + length for _, notes in parts.values() for start, length, _, _ in notes)


def render(parts, bpm, end_beat, midi_path, wave_path, controls=(), gain=1.0):
    """Writes the MIDI file and renders it to a stereo 16-bit WAV at 44100 Hz; the
    rendering stops at end_beat."""
    with open(midi_path, "wb") as f:
        f.write(midi_file(parts, round(60_000_000 / bpm), end_beat, controls))
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-g", str(gain), "-r", str(RATE), "-F", wave_path,
                    SOUNDFONT, midi_path], check=True)


def read_stereo(path):
    with wave.open(path, "rb") as f:
        if (f.getnchannels(), f.getsampwidth(), f.getframerate()) != (2, 2, RATE):
            sys.exit("midi: unexpected rendering format")
        data = array.array("h", f.readframes(f.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return data


def write_stereo(path, data):
    if sys.byteorder == "big":
        data = array.array("h", data)
        data.byteswap()
    with wave.open(path, "wb") as f:
        f.setnchannels(2)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(data.tobytes())


def seamless_loop(rendered, loop_samples, crossfade_samples):
    """A loop without a seam from a rendering of the piece played twice in a row: the second
    pass (whose start already holds what rings on from its own end), its last crossfade_samples
    crossfaded into what preceded the pass in the rendering, so the final sample leads into the
    first exactly as the rendering did."""
    data = read_stereo(rendered)
    if len(data) < 4 * loop_samples:
        sys.exit("midi: the rendering is shorter than two passes")
    loop = data[2 * loop_samples:4 * loop_samples]
    lead_in = data[2 * (loop_samples - crossfade_samples):2 * loop_samples]
    start = 2 * (loop_samples - crossfade_samples)
    for i in range(2 * crossfade_samples):
        w = (i // 2 + 1) / crossfade_samples
        loop[start + i] = round(loop[start + i] * (1 - w) + lead_in[i] * w)
    return loop


def write_loop(parts, bpm, loop_beats, output, serial, peak_db, controls=()):
    """Renders parts (the piece played twice) into a seamless loop of loop_beats beats
    (seamless_loop with a 50 ms crossfade), levels it to peak_db and writes it as Ogg Vorbis
    to output with the stream serial; answers the loop's length in samples."""
    loop_samples = loop_beats * 60 * RATE // bpm
    with tempfile.TemporaryDirectory() as work:
        midi, rendered = os.path.join(work, "loop.mid"), os.path.join(work, "render.wav")
        render(parts, bpm, 2 * loop_beats + 1, midi, rendered, controls=controls)
        raw, levelled = os.path.join(work, "loop.wav"), os.path.join(work, "levelled.wav")
        write_stereo(raw, seamless_loop(rendered, loop_samples, RATE // 20))
        subprocess.run(["sox", "-q", raw, levelled, "gain", "-n", str(peak_db)], check=True)
        subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", str(serial), "-o", output, levelled], check=True)
    return loop_samples

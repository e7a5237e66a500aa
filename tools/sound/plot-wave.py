#!/usr/bin/env python3
"""Draws the waveform of a 16-bit WAV file (or an Ogg Vorbis file, decoded with oggdec) as a
PNG, for looking at sounds without listening. With --seam MS it draws the last MS
milliseconds followed by the first MS milliseconds, sample by sample: the join a loop
plays when it starts over, which must show no step. Prints the largest step between two
neighbouring samples at the join and anywhere in the file, as a fraction of full scale.
Needs rsvg-convert (and oggdec for Ogg files).

    python3 tools/sound/plot-wave.py FILE.wav|FILE.ogg OUT.png [--seam MS]
"""

import argparse
import array
import os
import subprocess
import sys
import tempfile
import wave

WIDTH, HEIGHT = 1600, 300


def read_samples(path):
    """The first channel as a list of ints, and the sample rate."""
    with tempfile.TemporaryDirectory() as work:
        if path.endswith(".ogg"):
            decoded = os.path.join(work, "decoded.wav")
            subprocess.run(["oggdec", "-Q", "-o", decoded, path], check=True)
            path = decoded
        with wave.open(path, "rb") as f:
            channels, rate = f.getnchannels(), f.getframerate()
            if f.getsampwidth() != 2:
                sys.exit("plot-wave: only 16-bit files")
            data = array.array("h", f.readframes(f.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return list(data[::channels]), rate


def largest_step(samples):
    return max((abs(b - a) for a, b in zip(samples, samples[1:])), default=0) / 32768


def polyline(samples):
    """min/max per column when there are more samples than columns, else one point each."""
    count = len(samples)
    points = []
    if count > WIDTH:
        for x in range(WIDTH):
            column = samples[x * count // WIDTH:(x + 1) * count // WIDTH] or [0]
            for value in (max(column), min(column)):
                points.append(f"{x},{HEIGHT / 2 - value / 32768 * HEIGHT / 2:.1f}")
    else:
        for i, value in enumerate(samples):
            points.append(f"{i * WIDTH / max(1, count - 1):.1f},{HEIGHT / 2 - value / 32768 * HEIGHT / 2:.1f}")
    return " ".join(points)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sound")
    parser.add_argument("out")
    parser.add_argument("--seam", type=float, help="milliseconds on each side of the loop's join")
    args = parser.parse_args()
    samples, rate = read_samples(args.sound)
    marker = ""
    if args.seam:
        n = max(1, round(rate * args.seam / 1000))
        join = samples[-n:] + samples[:n]
        print(f"step at the join {abs(samples[0] - samples[-1]) / 32768:.5f}, "
              f"largest step near it {largest_step(join):.5f}, largest step in the file {largest_step(samples):.5f}")
        samples = join
        marker = f'<path d="M{WIDTH / 2} 0 V{HEIGHT}" stroke="#D4AF37" stroke-dasharray="4 4"/>'
    else:
        print(f"largest step in the file {largest_step(samples):.5f}")
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}">'
           f'<rect width="100%" height="100%" fill="#161616"/>'
           f'<path d="M0 {HEIGHT / 2} H{WIDTH}" stroke="#555555"/>{marker}'
           f'<polyline points="{polyline(samples)}" fill="none" stroke="#2BB872" stroke-width="1"/></svg>')
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "wave.svg")
        with open(source, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", source, "-o", args.out], check=True)


if __name__ == "__main__":
    main()

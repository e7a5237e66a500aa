#!/usr/bin/env python3
"""Writes the seed corpus of the statistics fuzz target: an intact
statistics.dat, one with an empty mode and a one-sample mode, one cut inside
a record, one whose count promises more samples than follow, and extreme cash.

Usage: tools/make-statistics-corpus.py [CORPUS_DIR]
"""
import os
import struct
import sys


def record(samples, count=None):
    out = struct.pack("<I", len(samples) if count is None else count)
    for cash, time in samples:
        out += struct.pack("<qiI", cash, time, 0)
    return out


def history(n, start=100):
    cash, time, out = start, 1_700_000_000, []
    for i in range(n):
        cash = max(0, cash + (i * 37) % 90 - 40)
        time += 30
        out.append((cash, time))
    return out


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "tests", "fuzz", "corpus", "statistics")
    os.makedirs(corpus, exist_ok=True)
    intact = record(history(40)) + record(history(12)) + record(history(3)) + record(history(20))
    files = {
        "intact": intact,
        "empty_and_single": record([]) + record([(500, 1_700_000_000)]) + record(history(5)) + record([]),
        "cut_inside_record": intact[:300],
        "count_too_large": record(history(2), count=0xFFFFFFF0) + record(history(4)),
        "extreme_cash": record([(-2**63, -2**31), (2**63 - 1, 2**31 - 1), (0, 0)]) + record([]) * 3,
    }
    for name, data in files.items():
        with open(os.path.join(corpus, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the benchmarks' 4,000-note score: notes over the editor's range
with every value, dot and accidental, and some rests; or its first NOTES
notes at another TEMPO.

usage: bench_score.py FILE.CTV [NOTES [TEMPO]]
"""
import random
import struct
import sys

random.seed(1994)
notes = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
tempo = int(sys.argv[3]) if len(sys.argv) > 3 else 120
with open(sys.argv[1], "wb") as out:
    out.write(struct.pack("<6h", 0, tempo, 0, 0, 0, 1) + b" " * 20)
    for _ in range(notes):
        rest = random.random() < 0.1
        step = 15 if rest else random.randint(2, 35)
        out.write(struct.pack("<6h", step, random.randint(2, 8), random.choice([0, 0, 1, 2]),
                              0 if rest else random.choice([0, 0, 0, 1, 2, 3, 4]), -1 if rest else 0, 0)
                  + b" " * 20)

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a .CTV score as raw bytes, for the converter's tests.

usage: convert_make_score.py FILE TEMPO TOKEN...
A token is STEP:VALUE[:DOTS[:ACCIDENTAL]] for a note, r:VALUE[:DOTS] for a
rest, and N*TOKEN repeats it N times. Every record gets 20 blanks of text.
"""
import struct
import sys


def record(step, value, dots=0, accidental=0, rest=0, reserved=0):
    return struct.pack("<6h", step, value, dots, accidental, rest, reserved) + b" " * 20


def records(token):
    count = 1
    if "*" in token:
        times, token = token.split("*", 1)
        count = int(times)
    fields = token.split(":")
    if fields[0] == "r":
        values = [int(f) for f in fields[1:]]
        one = record(0, values[0], values[1] if len(values) > 1 else 0, 0, -1)
    else:
        one = record(*[int(f) for f in fields])
    return one * count


def main():
    path, tempo = sys.argv[1], int(sys.argv[2])
    data = record(0, tempo, 0, 0, 0, 1) + b"".join(records(t) for t in sys.argv[3:])
    with open(path, "wb") as out:
        out.write(data)


main()

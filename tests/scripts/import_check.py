#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares the melodies of two score files, read independently with
struct: each note as its sounding semitone (spelling aside, as MIDI keeps
none), value and dots, each rest as its value and dots.

usage: import_check.py EXPECTED.CTV GOT.CTV [--no-trailing-rests]
With --no-trailing-rests the rests after EXPECTED's last note are left out
(a MIDI file that ends with its last note keeps no silence after it).
"""
import struct
import sys

SEMITONES = [0, 2, 4, 5, 7, 9, 11]
OFFSETS = {1: 1, 3: -1, 4: -2}


def melody(path):
    data = open(path, "rb").read()
    records = [struct.unpack_from("<6h", data, at) for at in range(0, len(data) - 31, 32)]
    result = []
    for step, value, dots, accidental, rest, _ in records[1:]:
        if rest:
            result.append(("rest", value, dots))
        else:
            index = 12 * ((step - 1) // 7 + 1) + SEMITONES[(step - 1) % 7] + OFFSETS.get(accidental, 0)
            result.append((index + 24, value, dots))
    return records[0], result


def main():
    expected_path, got_path = sys.argv[1], sys.argv[2]
    (_, tempo, _, _, _, _), want = melody(expected_path)
    header, got = melody(got_path)
    if "--no-trailing-rests" in sys.argv:
        while want and want[-1][0] == "rest":
            want.pop()
    if header != (0, tempo, 0, 0, 0, 1):
        sys.exit(f"{got_path}: header {header}, expected tempo {tempo} and clef 1")
    for i, (w, g) in enumerate(zip(want, got)):
        if w != g:
            sys.exit(f"{got_path}: element {i + 1} is {g}, {expected_path} has {w}")
    if len(want) != len(got):
        sys.exit(f"{got_path}: {len(got)} notes and rests, {expected_path} has {len(want)}")
    print(f"{got_path}: the {len(got)} notes and rests of {expected_path}")


main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed scores of both fuzz targets: fuzz/corpus/<target>/<name>.ctv.

Usage: make_corpus.py [OUTPUT_DIR]   (default: the corpus folder next to this file)
"""
import os
import struct
import sys

BLANKS = b" " * 20


def record(step=0, value=0, dots=0, accidental=0, rest=0, reserved=0, text=BLANKS):
    return struct.pack("<6h", step, value, dots, accidental, rest, reserved) + text[:20].ljust(20, b" ")


def header(tempo=90, clef=1, text=BLANKS):
    return record(0, tempo, 0, 0, 0, clef, text)


def note(step, value=4, dots=0, accidental=0):
    return record(step, value, dots, accidental, 0, 0)


def rest(value=4, dots=0):
    return record(0, value, dots, 0, -1, 0)


MELODY = note(15) + note(17, 5, 1, 1) + rest(4) + note(20, 3) + note(22, 8, 2, 3) + rest(9, 2) + note(36, 1)

SEEDS = {
    "empty": b"",
    "header_only": header(),
    "header_clef5_tempo120": header(120, 5),
    "few_notes": header() + MELODY,
    "rests_only": header(60) + rest(1, 2) * 3 + rest(9),
    "nine_notes_two_pages": header(100, 3) + b"".join(note(s, 1 + s % 9, s % 3, s % 5) for s in range(1, 10)),
    "length_15": header()[:15],
    "length_16": header()[:16],
    "length_48": (header() + note(15))[:48],
    "length_80": (header() + note(15) + note(16))[:80],
    "length_112": (header() + MELODY)[:112],
    "length_33": (header() + note(15))[:33],
    "length_47": (header() + note(15))[:47],
    "length_81": (header() + MELODY)[:81],
    "length_143": (header() + MELODY)[:143],
    "tempo_0": header(0) + note(15),
    "tempo_1": header(1) + note(15),
    "tempo_3": header(3) + note(15),
    "tempo_4": header(4) + note(15),
    "tempo_minus_1": header(-1) + note(15),
    "tempo_minus_32768": header(-32768) + note(15),
    "tempo_32767": header(32767) + note(15) + rest(9),
    "huge_steps": header() + note(32767) + note(-32768) + note(53, 4, 0, 1) + note(54) + note(60, 9, 2, 4),
    "odd_values": header() + note(15, 0) + note(15, 10) + note(15, -1) + note(15, 4, 7, 9) + note(15, 32767, -5, -3),
    "step_0_note": header() + record(0, 4, 0, 0, 0, 0) + note(15),
    "clef_0": header(90, 0) + MELODY,
    "clef_99": header(90, 99) + MELODY,
    "clef_minus_32768": header(90, -32768) + MELODY,
    "all_minus_32768": struct.pack("<16h", *([-32768] * 16)) * 5,
    "texts": header(text=b"TITOLO") + record(15, 4, text=b"AB" + b"\0" * 18) + record(16, 4, text=b"X" * 20),
    # Blanks before the zero bytes stay in the text until a save drops them;
    # a zero first makes the text empty; other code page bytes are kept.
    "texts_blanks_zeros": header(text=b"  ") + record(15, 4, text=b"AB  " + b"\0" * 16)
    + record(16, 4, text=b"\0XYZ" + b" " * 16) + record(17, 4, text=b"\x82t\xe9 a\xff" + b" " * 14),
    # Notes exactly three gaps long (3 x tempo / 8 ticks) keep their whole
    # length; a tick more and the gap is taken.
    "gap_boundary_64": header(64) + note(15, 7) + note(16, 7, 1) + rest(7) + note(17, 7),
    "gap_boundary_128": header(128) + note(15, 6) + note(15, 6, 1) + note(15, 5),
    "rest_flag_odd": header() + record(15, 4, 0, 0, 1, 0) + record(15, 4, 0, 0, -32768, 7),
    # The largest score the editor makes: 4,000 notes; its MIDI image is too long.
    "full_4000_notes": header() + note(15, 1, 2, 0) * 4000,
    # One record more than a score holds.
    "records_4002": header() + note(15) * 4001,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    for target in ("load_score", "convert"):
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in SEEDS.items():
            with open(os.path.join(folder, name + ".ctv"), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()

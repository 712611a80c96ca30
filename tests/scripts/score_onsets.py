# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared by the import checks: a score file's notes by onset, read with
struct by the file's own layout, and the longest matching of a melody's
notes to them by key, in order."""
import struct

SEMITONES = [0, 2, 4, 5, 7, 9, 11]
OFFSETS = {1: 1, 3: -1, 4: -2}


def score_notes(path):
    """(onset in quarters, MIDI key) of each note of the score; rests only move on."""
    data = open(path, "rb").read()
    records = [struct.unpack_from("<6h", data, at) for at in range(0, len(data) - 31, 32)]
    at, notes = 0.0, []
    for step, value, dots, accidental, rest, _ in records[1:]:
        plain = 8 / 2 ** (value - 1)
        length = plain + (plain / 2 if dots >= 1 else 0) + (plain / 4 if dots >= 2 else 0)
        if not rest:
            key = 12 * ((step - 1) // 7 + 1) + SEMITONES[(step - 1) % 7] + OFFSETS.get(accidental, 0) + 24
            notes.append((at, key))
        at += length
    return notes


def matching(music, score):
    """The longest matching of equal keys in order, as (music index, score
    index) pairs; music holds (onset, length, key), score (onset, key)."""
    rows, cols = len(music), len(score)
    best = [[0] * (cols + 1) for _ in range(rows + 1)]
    for i in range(rows - 1, -1, -1):
        for j in range(cols - 1, -1, -1):
            if music[i][2] == score[j][1]:
                best[i][j] = 1 + best[i + 1][j + 1]
            else:
                best[i][j] = max(best[i + 1][j], best[i][j + 1])
    pairs, i, j = [], 0, 0
    while i < rows and j < cols:
        if music[i][2] == score[j][1] and best[i][j] == 1 + best[i + 1][j + 1]:
            pairs.append((i, j))
            i, j = i + 1, j + 1
        elif best[i + 1][j] >= best[i][j + 1]:
            i += 1
        else:
            j += 1
    return pairs

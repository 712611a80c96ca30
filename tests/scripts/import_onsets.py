#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds an imported score's onsets, note by note, against the times its
MIDI file plays them (read with mido, the score with struct).

The score's notes are matched to the file's notes in order by their keys
(the longest such matching); a note of the file left without a match must
be a grace note, shorter than a sixteenth.

usage: import_onsets.py MIDI CTV [--check]
Prints the share of matched onsets within a sixty-fourth of the music, the
largest distance (in quarters) and how many notes were left out. With
--check it fails unless every onset is within a sixty-fourth (a thirty-second
at most) and only grace notes were left out.
"""
import struct
import sys

import mido

SEMITONES = [0, 2, 4, 5, 7, 9, 11]
OFFSETS = {1: 1, 3: -1, 4: -2}
SIXTY_FOURTH = 1 / 16  # of a quarter
GRACE = 1 / 4


def music_notes(path):
    """(onset in quarters, length in quarters, key) of the track with the most notes."""
    song = mido.MidiFile(path)
    best = []
    for track in song.tracks:
        now, sounding, notes = 0, {}, []
        for message in track:
            now += message.time
            if message.type == "note_on" and message.velocity > 0 and message.channel != 9:
                sounding[message.note] = now
            elif message.type in ("note_on", "note_off") and message.note in sounding:
                on = sounding.pop(message.note)
                notes.append((on / song.ticks_per_beat, (now - on) / song.ticks_per_beat, message.note))
        if len(notes) > len(best):
            best = notes
    return sorted(best)


def score_notes(path):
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
    """The longest matching of equal keys in order, as (music index, score index) pairs."""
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


def main():
    music, score = music_notes(sys.argv[1]), score_notes(sys.argv[2])
    pairs = matching(music, score)
    errors = [abs(music[i][0] - score[j][0]) for i, j in pairs]
    within = sum(1 for e in errors if e <= SIXTY_FOURTH + 1e-9)
    matched = {i for i, _ in pairs}
    left_out = [music[i] for i in range(len(music)) if i not in matched]
    largest = max(errors, default=0)
    print(f"{sys.argv[1]}: {len(music)} notes, {within}/{len(errors)} onsets within a sixty-fourth, "
          f"largest distance {largest:.4f} quarters, {len(left_out)} left out, "
          f"{len(score) - len(pairs)} notes not in the file")
    if "--check" in sys.argv:
        problems = []
        if within != len(errors):
            far = [(music[i][0], score[j][0]) for i, j in pairs if abs(music[i][0] - score[j][0]) > SIXTY_FOURTH + 1e-9]
            problems.append(f"onsets further than a sixty-fourth from the music (music, score): {far[:5]}")
        problems += [f"a note of {length} quarters at {on} (key {key}) left out" for on, length, key in left_out
                     if length >= GRACE]
        if len(score) != len(pairs):
            problems.append(f"{len(score) - len(pairs)} notes of the score are not in the file")
        if problems:
            sys.exit("\n".join(problems))


main()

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
import sys

import mido

from score_onsets import matching, score_notes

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

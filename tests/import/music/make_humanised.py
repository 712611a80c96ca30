#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes humanised.mid as a sequencer records a played melody: 480 ticks a
# quarter, each note early or late by up to 12 ticks (a fortieth of a
# quarter) and held 75 to 95 per cent of its length, seeded so that the
# file is always the same.
import random

import mido

random.seed(2412)
TICKS = 480
# (key, length in quarters): a reel in sixteenths, eighths and quarters.
tune = [(62, 0.5), (66, 0.5), (69, 0.5), (66, 0.5), (74, 1), (73, 0.5), (71, 0.5),
        (69, 0.25), (71, 0.25), (69, 0.25), (67, 0.25), (66, 0.5), (64, 0.5), (62, 1), (0, 1),
        (66, 0.75), (67, 0.25), (69, 0.5), (71, 0.5), (72, 0.5), (71, 0.5), (69, 1),
        (74, 0.5), (73, 0.5), (71, 0.5), (69, 0.5), (67, 0.25), (66, 0.25), (64, 0.25), (62, 0.25), (64, 1),
        (62, 2)] * 2

track = mido.MidiTrack()
track.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(112), time=0))
events = []
at = 0
for key, quarters in tune:
    length = round(quarters * TICKS)
    if key:
        on = max(0, at + random.randint(-12, 12))
        off = on + round(length * random.uniform(0.75, 0.95))
        events.append((on, 1, mido.Message("note_on", note=key, velocity=random.randint(60, 100))))
        events.append((off, 0, mido.Message("note_off", note=key, velocity=0)))
    at += length
events.sort(key=lambda e: (e[0], e[1]))
now = 0
for tick, _, message in events:
    track.append(message.copy(time=tick - now))
    now = tick
track.append(mido.MetaMessage("end_of_track", time=TICKS))
song = mido.MidiFile(type=0, ticks_per_beat=TICKS)
song.tracks.append(track)
song.save("humanised.mid")

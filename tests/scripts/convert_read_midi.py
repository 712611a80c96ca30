#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a MIDI file with mido and prints its channel events and the end of
track, one per line: absolute tick, kind, key (the form the midicsv side of
the test prints too). Fails unless it is format 0, one track, 192 ticks per
quarter, with the end of track last."""
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
assert midi.type == 0, midi.type
assert len(midi.tracks) == 1, len(midi.tracks)
assert midi.ticks_per_beat == 192, midi.ticks_per_beat
now = 0
for message in midi.tracks[0]:
    now += message.time
    if message.type in ("note_on", "note_off"):
        assert message.channel == 0 and message.velocity == 64, message
        print(now, "on" if message.type == "note_on" else "off", message.note)
    elif message.type == "end_of_track":
        print(now, "end", 0)
assert midi.tracks[0][-1].type == "end_of_track"

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks what the whole-road window test left behind against the melody it
typed: the speaker's samples from SDL's disk audio driver, the saved score
file, and the MIDI file that ctv2mid made of it.

  window_whole_road_check.py audio RAW   (signed 16-bit mono at 48000 Hz)
  window_whole_road_check.py score CTV
  window_whole_road_check.py midi MID

Prints what it measured and exits 1 with a FAIL line on any mismatch.
Plain python (no numpy): /usr/bin/python3 has mido, for the midi check."""
import math
import struct
import sys
from array import array

RATE = 48000
TEMPO = 90
TICKS_PER_SECOND = 18.2
QUIET = 300  # below this a sample counts as silence
# Semitone -> Hz for the part of the built-in table this melody reaches.
HZ = {36: 262, 39: 311, 44: 415, 48: 523, 52: 659, 53: 698}

# The melody as the keys write it: step, value, dots, accidental, rest.
MELODY = [
    (15, 4, 0, 0, 0),   # DO4 quarter
    (19, 5, 1, 1, 0),   # SOL#4 dotted eighth
    (19, 5, 1, 1, -1),  # the same as a rest
    (17, 4, 1, 3, 0),   # MIb4 dotted quarter
    (25, 4, 2, 2, 0),   # FA5 natural, double-dotted quarter
    (22, 8, 0, 2, 0),   # DO5 sixty-fourth: under two ticks, no gap after it
    (24, 4, 0, 0, 0),   # MI5 quarter
]


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def semitone(step, accidental):
    octave, degree = divmod(step - 1, 7)
    offset = {1: 1, 3: -1, 4: -2}.get(accidental, 0)
    return 12 * (octave + 1) + (0, 2, 4, 5, 7, 9, 11)[degree] + offset


def units(value, dots):
    u = 2 ** (11 - value)
    return u + u // 2 if dots == 1 else u + u // 2 + u // 4 if dots == 2 else u


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def speaker_requests():
    """(Hz, seconds) of every speaker tone the editor asks for: a note or
    rest of two ticks or more gives its last tick to silence."""
    out = []
    for step, value, dots, accidental, rest in MELODY:
        ticks = units(value, dots) / (TEMPO * 128) * 1092.0000457763672
        hz = 0 if rest else HZ[semitone(step, accidental)]
        if ticks >= 2.0:
            out += [(hz, f32(ticks - 1.0) / TICKS_PER_SECOND), (0, 1.0 / TICKS_PER_SECOND)]
        else:
            out.append((hz, f32(ticks) / TICKS_PER_SECOND))
    return out


def sound_runs(samples):
    """[first, last] sample of each stretch of sound, stretches being
    separated by at least 16 quiet samples."""
    runs = []
    quiet = 16
    for i, s in enumerate(samples):
        if abs(s) <= QUIET:
            quiet += 1
            continue
        if quiet >= 16:
            runs.append([i, i])
        else:
            runs[-1][1] = i
        quiet = 0
    return runs


def measured_hz(samples, a, b):
    crossings = []
    for i in range(a + 1, b):
        if samples[i - 1] < 0 <= samples[i]:
            crossings.append(i - 1 + samples[i - 1] / (samples[i - 1] - samples[i]))
    if len(crossings) < 3:
        return 0.0
    return (len(crossings) - 1) * RATE / (crossings[-1] - crossings[0])


def check_audio(path):
    samples = array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    runs = sound_runs(samples)
    # Where each tone should sound, in samples after the first onset, as the
    # speaker lays tones end to end; tones in a row with no silence between
    # them sound as one run.
    tones = []
    at = 0.0
    for hz, seconds in speaker_requests():
        if hz:
            tones.append((hz, round(at * RATE), round((at + seconds) * RATE)))
        at += seconds
    want_runs = []
    for hz, a, b in tones:
        if want_runs and want_runs[-1][1] == a:
            want_runs[-1][1] = b
        else:
            want_runs.append([a, b])
    print("audio: %d samples (%.2f s), %d stretches of sound, want %d"
          % (len(samples), len(samples) / RATE, len(runs), len(want_runs)))
    if not runs:
        fail("the speaker stayed silent: Suona played nothing")
    base = runs[0][0]
    for k, (a, b) in enumerate(runs):
        print("  sound %d: %.4f s to %.4f s after the first onset (%.1f ms)"
              % (k + 1, (a - base) / RATE, (b - base) / RATE, (b - a + 1) * 1000 / RATE))
    if len(runs) != len(want_runs):
        fail("%d stretches of sound where the melody has %d (a beep, a lost gap or a note too many)"
             % (len(runs), len(want_runs)))
    for k, ((a, b), (wa, wb)) in enumerate(zip(runs, want_runs)):
        # An onset is sharp; the end lasts a few samples while the filter
        # lets the square wave die away.
        if abs(a - base - wa) > 2:
            fail("sound %d starts %.2f ms after the first onset, not %.2f ms"
                 % (k + 1, (a - base) * 1000 / RATE, wa * 1000 / RATE))
        if not -2 <= b + 1 - base - wb <= 6:
            fail("sound %d ends %.2f ms after the first onset, not %.2f ms"
                 % (k + 1, (b + 1 - base) * 1000 / RATE, wb * 1000 / RATE))
    for n, (hz, a, b) in enumerate(tones):
        got = measured_hz(samples, base + a + 48, base + b - 48)
        print("  tone %d: %.2f Hz (want %d Hz) for %.1f ms" % (n + 1, got, hz, (b - a) * 1000 / RATE))
        if abs(got - hz) > hz * 0.005:
            fail("tone %d sounds at %.2f Hz, not %d Hz" % (n + 1, got, hz))
    tail = (len(samples) - 1 - runs[-1][1]) / RATE
    print("PASS: audio, %d tones at their pitches, lengths and gaps; %.2f s of silence after them" % (len(tones), tail))


def check_score(path):
    with open(path, "rb") as f:
        data = f.read()
    want = 32 * (len(MELODY) + 1)
    if len(data) != want:
        fail("%s is %d bytes, not %d (32 for the header and each of %d notes)" % (path, len(data), want, len(MELODY)))
    records = [data[i:i + 32] for i in range(0, len(data), 32)]
    header = struct.unpack("<6h", records[0][:12])
    if header != (0, TEMPO, 0, 0, 0, 1):
        fail("header record %s, not tempo %d and clef 1" % (header, TEMPO))
    for k, record in enumerate(records):
        if record[12:] != b" " * 20:
            fail("record %d has text %r, not 20 blanks" % (k + 1, record[12:]))
    for k, record in enumerate(records[1:]):
        got = struct.unpack("<6h", record[:12])
        if got != MELODY[k] + (0,):
            fail("note %d stored as %s, typed as %s" % (k + 1, got, MELODY[k] + (0,)))
    print("PASS: score, %d bytes: the header and the %d notes as typed" % (len(data), len(MELODY)))


def vlq_whole(v):
    # A delta with a fraction is written as the odd number of its pair.
    return int(v) if v == int(v) else 2 * math.floor(v / 2) + 1


def check_midi(path):
    import mido

    midi = mido.MidiFile(path)
    if (midi.type, len(midi.tracks), midi.ticks_per_beat) != (0, 1, 192):
        fail("type %d, %d tracks, %d ticks a quarter" % (midi.type, len(midi.tracks), midi.ticks_per_beat))
    # What the notes should give: a Note On and a Note Off for each note,
    # the note's sounding part shortened by tempo/8 ticks when long enough,
    # rests only lengthening the next delta.
    want = []
    now = 0
    pending = 0.0
    for step, value, dots, accidental, rest in MELODY:
        d = units(value, dots) * 1.5
        if rest:
            pending += d
            continue
        key = semitone(step, accidental) + 24
        now += vlq_whole(pending)
        want.append((now, "note_on", key))
        sound = d - TEMPO / 8 if d - TEMPO / 8 > TEMPO / 4 else d
        now += vlq_whole(sound)
        want.append((now, "note_off", key))
        pending = d - sound
    got = []
    tempos = []
    now = 0
    for message in midi.tracks[0]:
        now += message.time
        if message.type in ("note_on", "note_off"):
            if message.channel != 0 or message.velocity != 64:
                fail("event %s" % message)
            got.append((now, message.type, message.note))
        elif message.type == "set_tempo":
            tempos.append(message.tempo)
    for event in got:
        print("  midi: tick %d %s key %d" % event)
    if tempos != [60000000 // TEMPO]:
        fail("tempo events %s, not one of %d microseconds a quarter" % (tempos, 60000000 // TEMPO))
    keys = [key for _, kind, key in got if kind == "note_on"]
    want_keys = [key for _, kind, key in want if kind == "note_on"]
    if keys != want_keys:
        fail("the MIDI file plays keys %s, the melody has %s" % (keys, want_keys))
    if got != want:
        fail("events %s, want %s" % (got, want))
    print("PASS: midi, keys %s in order at their ticks; the rest made no event" % keys)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("audio", "score", "midi"):
        print(__doc__)
        sys.exit(2)
    {"audio": check_audio, "score": check_score, "midi": check_midi}[sys.argv[1]](sys.argv[2])

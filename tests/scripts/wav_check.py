#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds a WAV file made by ctv2wav against the tone log of the headless
editor playing the same melody: the tones are made out of the sound alone,
and each must start and end on the log's sample with the log's frequency.

The sound is the speaker's square wave, averaged over 16 sub-samples a
sample and smoothed by a one-pole low-pass at 7 kHz. Undoing the low-pass
gives back, for every sample, how many of its sub-samples were high: all of
them (or none) on a plateau, some at an edge, exactly half in silence. The
edges, to a sixteenth of a sample, give each tone's period and where it
began: a tone starts high, so its first falling edge lies half a period
after its start, even where it follows another tone without a visible edge.

The tones the melody must give are worked out here from the score's bytes
by the editor's timing rule: a note of two clock ticks (1/18.2 s) or more
sounds for its length less one tick, then one tick of silence; a shorter one
sounds for its whole length; the speaker takes lengths in single precision
and starts each tone where the one before it ends. The tone log of the
headless editor playing the same melody, when given, must be those tones
too, so the editor and the file are each held against the rule.

usage: wav_check.py FILE.wav SCORE.CTV [TONES.json]
"""
import json
import math
import struct
import sys
import wave

RATE = 48000
LOW_PASS_HZ = 7000.0
TOLERANCE = 0.15  # samples, for an edge against its tone's period


def fail(message):
    sys.exit(f"FAIL: {sys.argv[1]}: {message}")


def read_samples(path):
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype()) != (1, 2, RATE, "NONE"):
            fail(f"not 48 kHz mono 16-bit PCM: {w.getparams()}")
        frames = w.readframes(w.getnframes())
    return [int.from_bytes(frames[i:i + 2], "little", signed=True) for i in range(0, len(frames), 2)]


def high_counts(samples):
    """Sub-samples high (0..16) in each sample, or 8 for silence."""
    peak = max((abs(x) for x in samples), default=0)
    if peak == 0:
        return [8] * len(samples)
    weight = 1.0 - math.exp(-2.0 * math.pi * LOW_PASS_HZ / RATE)
    counts, before = [], 0.0
    for n, x in enumerate(samples):
        level = x / peak
        square = before + (level - before) / weight  # -1..1 in steps of 1/8
        count = round(8 * square)
        if abs(8 * square - count) > 0.1 or abs(count) > 8:
            fail(f"sample {n} is not the filtered square wave ({8 * square:.3f} eighths)")
        counts.append(count + 8)
        before = level
    return counts


def segments(counts):
    """Stretches of sound between silences (two or more half-high samples)."""
    def silent(n):
        return counts[n] == 8 and ((n > 0 and counts[n - 1] == 8) or (n + 1 < len(counts) and counts[n + 1] == 8))

    found, n = [], 0
    while n < len(counts):
        if silent(n):
            n += 1
            continue
        start = n
        while n < len(counts) and not silent(n):
            n += 1
        found.append((start, n))
    return found


def edges(counts, start, end):
    """(time, rising) for each edge of a stretch of sound, to 1/32 sample."""
    found, high = [(start - 1 / 32, True)], True
    for n in range(start + 1, end):
        p = counts[n]
        if high and p < 16:
            found.append((n + p / 16 - 1 / 32, False))
            high = False
        elif not high and p > 0:
            found.append((n + (16 - p) / 16 - 1 / 32, True))
            high = True
    return found


def predicted_high(n, start, half):
    return sum(1 for k in range(16) if ((n + k / 16 - start) / (2 * half)) % 1.0 < 0.5)


def tones_in(counts, start, end):
    """(start, end, frequency, end_uncertain) for each tone of a stretch."""
    marks = edges(counts, start, end)
    runs, run = [], [0]
    for i in range(1, len(marks)):
        gap = marks[i][0] - marks[i - 1][0]
        if len(run) >= 2:
            mean = (marks[run[-1]][0] - marks[run[0]][0]) / (len(run) - 1)
            if abs(gap - mean) > TOLERANCE:
                runs.append(run)
                run = [i]
                continue
        run.append(i)
    runs.append(run)
    tones = []
    for r in runs:
        if len(r) < 2:
            fail(f"a tone near sample {marks[r[0]][0]:.0f} has no whole half period to measure")
        half = (marks[r[-1]][0] - marks[r[0]][0]) / (len(r) - 1)
        frequency = round(RATE / (2 * half))
        half = RATE / (2 * frequency)
        first = 0 if marks[r[0]][1] else 1  # a tone starts high: its first falling edge is one half in
        origin = sum(marks[j][0] - (first + k) * half for k, j in enumerate(r)) / len(r)
        worst = max(abs(marks[j][0] - origin - (first + k) * half) for k, j in enumerate(r))
        if worst > TOLERANCE:
            fail(f"the tone near sample {origin:.0f} ({frequency} Hz) does not keep its period")
        tones.append([round(origin), None, frequency, False])
    for i, tone in enumerate(tones):
        if i + 1 < len(tones):
            tone[1] = tones[i + 1][0]
        else:
            tone[1] = end
            # Half-high at the end is an edge or the silence after it.
            half = RATE / (2 * tone[2])
            tone[3] = end < len(counts) and 0 < predicted_high(end, tone[0], half) < 16
    return tones


# The editor's pitches in hertz by semitone index; index 0 is the DO an
# octave below step 1, index 109 is silence.
FREQUENCIES = [
    33, 35, 37, 39, 41, 44, 46, 49, 52, 55, 58, 62,
    65, 69, 73, 78, 82, 87, 92, 98, 104, 110, 117, 123,
    131, 139, 147, 156, 165, 175, 185, 196, 208, 220, 233, 247,
    262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494,
    523, 554, 587, 622, 659, 698, 740, 784, 831, 880, 932, 988,
    1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976,
    2093, 2217, 2349, 2489, 2637, 2794, 2960, 3136, 3322, 3520, 3729, 3951,
    4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7512, 7958,
    8431, 8933, 9464, 10027, 10623, 11255, 11924, 12633, 13384, 14180, 15023, 15917,
    16863, 0,
]
DEGREE_SEMITONES = [0, 2, 4, 5, 7, 9, 11]  # DO RE MI FA SOL LA SI
ACCIDENTAL_OFFSETS = {1: 1, 3: -1, 4: -2}  # sharp, flat, double flat; others none
VALUE_UNITS = {1: 1024, 2: 512, 3: 256, 4: 128, 5: 64, 6: 32, 7: 16, 8: 8, 9: 4}  # 128 a beat


def single(x):
    """x as a single-precision real."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


TICKS_PER_SECOND = 18.2
TICKS_PER_MINUTE = 60 * single(TICKS_PER_SECOND)


def frequency(step, accidental, rest):
    if rest != 0 or step == 0:
        return 0
    index = 12 * ((step - 1) // 7 + 1) + DEGREE_SEMITONES[(step - 1) % 7] + ACCIDENTAL_OFFSETS.get(accidental, 0)
    if not 0 <= index < len(FREQUENCIES):
        fail(f"step {step} lies outside the pitches this check knows")
    return FREQUENCIES[index]


def ticks(value, dots, tempo):
    units = VALUE_UNITS.get(value, 0)
    units = units + units / 2 if dots == 1 else units + units / 2 + units / 4 if dots == 2 else units
    return round(units) / (tempo * 128) * TICKS_PER_MINUTE


def score_tones(path):
    """(start, end, frequency) in seconds of every speaker request, silences included."""
    data = open(path, "rb").read()
    if len(data) % 32 or len(data) < 32:
        fail(f"{path} is not whole 32-byte records")
    records = [struct.unpack_from("<6h", data, offset) for offset in range(0, len(data), 32)]
    tempo = records[0][1]
    if not 30 <= tempo <= 250:
        fail(f"{path}: tempo {tempo} is outside the editor's range")
    requests, clock = [], 0.0
    for step, value, dots, accidental, rest, _ in records[1:]:
        length = ticks(value, dots, tempo)
        f = frequency(step, accidental, rest)
        parts = [(f, length - 1), (0, 1.0)] if length >= 2.0 else [(f, length)]
        for tone_frequency, tone_ticks in parts:
            end = clock + single(tone_ticks) / TICKS_PER_SECOND
            requests.append((clock, end, tone_frequency))
            clock = end
    return requests


def as_samples(requests):
    """The sounding tones in samples from the first one's start, tones of one
    pitch back to back joined (the phase runs on), and the whole length."""
    requests = [r for r in requests if r[1] > r[0]]
    if not requests:
        return [], 0
    origin = requests[0][0]
    total = round((max(end for _, end, _ in requests) - origin) * RATE)
    tones = []
    for start_seconds, end_seconds, f in requests:
        if f == 0:
            continue
        start, end = round((start_seconds - origin) * RATE), round((end_seconds - origin) * RATE)
        if tones and tones[-1][2] == f and tones[-1][1] == start:
            tones[-1][1] = end
        else:
            tones.append([start, end, f])
    return tones, total


def logged_tones(path):
    return as_samples([(t["start"], t["end"], t["frequency"]) for t in json.load(open(path))])


def main():
    samples = read_samples(sys.argv[1])
    expected, total = as_samples(score_tones(sys.argv[2]))
    if len(sys.argv) > 3:
        logged, logged_total = logged_tones(sys.argv[3])
        if (logged, logged_total) != (expected, total):
            wrong = next((i for i, (a, b) in enumerate(zip(logged, expected)) if a != b), min(len(logged), len(expected)))
            fail(f"the editor's log differs from the timing rule at tone {wrong} of {len(expected)}: "
                 f"{logged[wrong:wrong + 1]} against {expected[wrong:wrong + 1]}, lengths {logged_total} and {total}")
    if len(samples) != total:
        fail(f"{len(samples)} samples, the melody lasts {total}")
    counts = high_counts(samples)
    heard = [t for start, end in segments(counts) for t in tones_in(counts, start, end)]
    if len(heard) != len(expected):
        fail(f"{len(heard)} tones heard, {len(expected)} by the timing rule")
    for i, (h, e) in enumerate(zip(heard, expected)):
        end_ok = h[1] == e[1] or (h[3] and h[1] + 1 == e[1])
        if h[0] != e[0] or not end_ok or h[2] != e[2]:
            fail(f"tone {i}: heard {h[2]} Hz over samples {h[0]}..{h[1]}, the rule gives {e[2]} Hz over {e[0]}..{e[1]}")
    print(f"{sys.argv[1]}: {len(heard)} tones, each on its samples")


main()

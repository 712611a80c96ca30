#!/usr/bin/python3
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

usage: wav_check.py FILE.wav TONES.json
"""
import json
import math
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


def expected_tones(path):
    log = [t for t in json.load(open(path)) if t["end"] > t["start"]]
    if not log:
        return [], 0
    origin = log[0]["start"]
    total = round((max(t["end"] for t in log) - origin) * RATE)
    tones = []
    for t in log:
        if t["frequency"] == 0:
            continue
        start, end = round((t["start"] - origin) * RATE), round((t["end"] - origin) * RATE)
        # Tones of one pitch back to back sound as one: the phase runs on.
        if tones and tones[-1][2] == t["frequency"] and tones[-1][1] == start:
            tones[-1][1] = end
        else:
            tones.append([start, end, t["frequency"]])
    return tones, total


def main():
    samples = read_samples(sys.argv[1])
    expected, total = expected_tones(sys.argv[2])
    if len(samples) != total:
        fail(f"{len(samples)} samples, the melody lasts {total}")
    counts = high_counts(samples)
    heard = [t for start, end in segments(counts) for t in tones_in(counts, start, end)]
    if len(heard) != len(expected):
        fail(f"{len(heard)} tones heard, {len(expected)} in the log")
    for i, (h, e) in enumerate(zip(heard, expected)):
        end_ok = h[1] == e[1] or (h[3] and h[1] + 1 == e[1])
        if h[0] != e[0] or not end_ok or h[2] != e[2]:
            fail(f"tone {i}: heard {h[2]} Hz over samples {h[0]}..{h[1]}, the log has {e[2]} Hz over {e[0]}..{e[1]}")
    print(f"{sys.argv[1]}: {len(heard)} tones, each on its samples")


main()

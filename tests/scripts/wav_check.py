#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds a WAV file made by ctv2wav against the tone log of the headless
editor playing the same melody: the sound must be the tones the timing rule
gives the score, each from its exact sample to its exact end.

The tones the melody must give are worked out here from the score's bytes
by the editor's timing rule: a note of two clock ticks (1/18.2 s) or more
sounds for its length less one tick, then one tick of silence; a shorter one
sounds for its whole length; the speaker takes lengths in single precision
and starts each tone where the one before it ends. The tone log of the
headless editor playing the same melody, when given, must be those tones
too, so the editor and the file are each held against the rule.

The sound is held against the ideal square wave of those tones: +1 from a
tone's first sample, changing sign every half period, 0 in silence, with
tones of one pitch back to back as one wave. The file's sound is band-limited
and the ideal wave is not, so both are compared below 5 kHz, where a
band-limited wave keeps the ideal one's shape: the ideal wave is averaged
exactly over quarter samples, both go through the same low-pass (numpy's
FFT, a raised-cosine roll-off from 4 to 6 kHz), and after one scale for the
loudness no sample may differ by more than 1% of it. A tone a sample early or
late, a wrong pitch or a lost gap differs by a fifth or more.

usage: wav_check.py FILE.wav SCORE.CTV [TONES.json]
"""
import json
import struct
import sys
import wave

import numpy

RATE = 48000
FINE = 4  # the ideal wave's points a sample
PASS_HZ, STOP_HZ = 4000.0, 6000.0
TOLERANCE = 0.01
EDGE_SECONDS = 0.005  # where the file begins and ends, the low-pass sees a cut
PAD = 8192


def fail(message):
    sys.exit(f"FAIL: {sys.argv[1]}: {message}")


def read_samples(path):
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype()) != (1, 2, RATE, "NONE"):
            fail(f"not 48 kHz mono 16-bit PCM: {w.getparams()}")
        frames = w.readframes(w.getnframes())
    return numpy.frombuffer(frames, dtype="<i2").astype(numpy.float64)


def low_pass(signal, rate):
    spectrum = numpy.fft.rfft(signal)
    frequencies = numpy.fft.rfftfreq(len(signal), 1.0 / rate)
    x = numpy.clip((frequencies - PASS_HZ) / (STOP_HZ - PASS_HZ), 0.0, 1.0)
    return numpy.fft.irfft(spectrum * 0.5 * (1 + numpy.cos(numpy.pi * x)), len(signal))


def ideal_wave(tones, total):
    """The ideal square wave's mean over each quarter sample centred on
    n + k/4, from its running integral: over a tone from s at f Hz, with
    half period h = RATE / (2 f) samples, the integral from s to t is
    2h * p for the fraction p < 1/2 of periods since s, 2h * (1 - p) after."""
    bounds = (numpy.arange((total + 2 * PAD) * FINE + 1) - 0.5) / FINE - PAD
    integral = numpy.zeros(len(bounds))
    for start, end, f in tones:
        period = RATE / f
        lo = numpy.searchsorted(bounds, start)
        hi = numpy.searchsorted(bounds, end)
        t = bounds[lo:hi] - start
        p = numpy.mod(t / period, 1.0)
        integral[lo:hi] += period * numpy.where(p < 0.5, p, 1 - p)
        p_end = ((end - start) / period) % 1.0
        integral[hi:] += period * (p_end if p_end < 0.5 else 1 - p_end)
    return numpy.diff(integral) * FINE


def check_sound(samples, tones, total):
    fine = low_pass(ideal_wave(tones, total), RATE * FINE)[::FINE]
    heard = low_pass(numpy.concatenate([numpy.zeros(PAD), samples, numpy.zeros(PAD)]), RATE)
    inner = slice(PAD + round(EDGE_SECONDS * RATE), PAD + total - round(EDGE_SECONDS * RATE))
    want, got = fine[inner], heard[inner]
    if not tones:
        if numpy.abs(samples).max(initial=0) != 0:
            fail("sound where the melody is silent")
        return
    scale = numpy.dot(got, want) / numpy.dot(want, want)
    if not 0.2 * 32767 < scale < 0.4 * 32767:
        fail(f"the sound does not follow the tones (loudness {scale:.0f})")
    error = numpy.abs(got - scale * want)
    worst = int(error.argmax())
    if error[worst] > TOLERANCE * scale:
        n = worst + inner.start - PAD
        around = [t for t in tones if t[0] - RATE * 0.01 <= n < t[1] + RATE * 0.01]
        fail(f"sample {n} is off the ideal wave by {100 * error[worst] / scale:.1f}% (tones near it: {around})")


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
    check_sound(samples, expected, total)
    print(f"{sys.argv[1]}: {len(expected)} tones, each on its samples")


main()

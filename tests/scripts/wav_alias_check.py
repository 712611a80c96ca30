#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures what a WAV file of long notes holds besides the notes' own
harmonics: for each note, a Blackman-Harris window over 65,536 samples from
0.2 s into it, its spectrum by numpy's FFT, every bin within 6 of a multiple
of the note's frequency masked, and the strongest bin left against the
fundamental. Each must lie at least LIMIT dB below it.

The notes are whole ones back to back at one tempo, so each starts where the
timing rule puts it: a note of two ticks or more sounds for its length less
one tick (1/18.2 s), then one tick of silence, lengths in single precision.

usage: wav_alias_check.py FILE.wav TEMPO LIMIT_DB HZ...
Prints each note's worst figure; exits 1 with a FAIL line on any above the
limit.
"""
import struct
import sys
import wave

import numpy

RATE = 48000
WINDOW = 65536
MASK_BINS = 6
WHOLE_UNITS = 512


def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def blackman_harris(n):
    k = numpy.arange(n) * 2 * numpy.pi / (n - 1)
    return 0.35875 - 0.48829 * numpy.cos(k) + 0.14128 * numpy.cos(2 * k) - 0.01168 * numpy.cos(3 * k)


def main():
    path, tempo, limit = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    pitches = [int(word) for word in sys.argv[4:]]
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            sys.exit(f"FAIL: {path} is not 48 kHz mono 16-bit")
        samples = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(numpy.float64)
    ticks = WHOLE_UNITS / (tempo * 128) * (60 * single(18.2))
    note_seconds = (single(ticks - 1.0) + single(1.0)) / single(18.2)
    window = blackman_harris(WINDOW)
    bins = numpy.arange(WINDOW // 2 + 1)
    worst_of_all = -1000.0
    for i, hz in enumerate(pitches):
        first = round((i * note_seconds + 0.2) * RATE)
        piece = samples[first:first + WINDOW]
        if len(piece) < WINDOW:
            sys.exit(f"FAIL: {path} ends before the window of note {i + 1} ({hz} Hz)")
        spectrum = numpy.abs(numpy.fft.rfft(piece * window))
        frequencies = bins * RATE / WINDOW
        fundamental = spectrum[numpy.abs(frequencies - hz) <= MASK_BINS * RATE / WINDOW].max()
        # The distance of each bin from the nearest multiple of the note.
        harmonic = numpy.round(frequencies / hz) * hz
        outside = numpy.abs(frequencies - harmonic) > MASK_BINS * RATE / WINDOW
        strongest = spectrum[outside].max()
        at = frequencies[outside][spectrum[outside].argmax()]
        figure = 20 * numpy.log10(strongest / fundamental)
        worst_of_all = max(worst_of_all, figure)
        print(f"{hz} Hz: strongest other component {figure:.1f} dB at {at:.0f} Hz")
        if figure > -limit:
            print(f"FAIL: {hz} Hz has a component at {at:.0f} Hz only {-figure:.1f} dB below its fundamental")
            sys.exit(1)
    print(f"every note's other components lie {-worst_of_all:.1f} dB or more below its fundamental")


main()

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC speaker's square wave, rendered sample by sample for an audio
// device or a sound file (the window host and ctv2wav share it). Tones are
// spans of sample indices on the host clock, so a tone change falls on its
// exact sample. The edges are band-limited by oversampling and a gentle
// one-pole low-pass, which keeps the sound from being harsh and tone changes
// free of clicks.

#include <cstddef>
#include <cstdint>
#include <deque>

// How long the console beep sounds.
inline constexpr double kBeepSeconds = 0.2;

struct ToneSpan {
    int64_t startSample;
    int64_t endSample;  // first sample after the tone
    int frequencyHz;    // 0 is silence
};

class SquareWaveSynth {
public:
    explicit SquareWaveSynth(int sampleRate);

    // Tones arrive in order and never overlap.
    void queueTone(const ToneSpan& tone);
    // Nothing sounds from this sample on, except a beep.
    void cutAt(int64_t sample);
    // A short 800 Hz tone mixed over whatever sounds.
    void startBeep(int64_t atSample);

    // Renders count samples, the first of them at sample index first. Calls
    // follow each other without overlap; a jump forward skips what lies
    // between.
    void render(int64_t first, int16_t* out, int count);

    int sampleRate() const { return sampleRate_; }
    size_t queuedTones() const { return tones_.size(); }

private:
    double squareAverage(double& phase, double cyclesPerSample) const;

    int sampleRate_;
    double lowPassWeight_;
    std::deque<ToneSpan> tones_;
    int soundingHz_ = 0;
    double phase_ = 0.0;  // in cycles, 0..1
    int64_t beepStart_ = 0;
    int64_t beepEnd_ = 0;
    double beepPhase_ = 0.0;
    double level_ = 0.0;  // the low-pass output, -1..1
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kOversampling = 16;
// High enough to keep the speaker's edge, low enough to take the fizz off it.
constexpr double kLowPassHz = 7000.0;
// Headroom below full scale: a square wave is loud.
constexpr double kAmplitude = 0.3 * 32767.0;
constexpr int kBeepHz = 800;

}  // namespace

SquareWaveSynth::SquareWaveSynth(int sampleRate)
    : sampleRate_(sampleRate), lowPassWeight_(1.0 - std::exp(-2.0 * std::numbers::pi * kLowPassHz / sampleRate)) {}

void SquareWaveSynth::queueTone(const ToneSpan& tone) {
    if (tone.endSample > tone.startSample) {
        tones_.push_back(tone);
    }
}

void SquareWaveSynth::cutAt(int64_t sample) {
    while (!tones_.empty() && tones_.back().startSample >= sample) {
        tones_.pop_back();
    }
    if (!tones_.empty() && tones_.back().endSample > sample) {
        tones_.back().endSample = sample;
    }
}

void SquareWaveSynth::startBeep(int64_t atSample) {
    beepStart_ = atSample;
    beepEnd_ = atSample + static_cast<int64_t>(std::nearbyint(kBeepSeconds * sampleRate_));
    beepPhase_ = 0.0;
}

// The mean of the +1/-1 square over one output sample, from sub-samples.
double SquareWaveSynth::squareAverage(double& phase, double cyclesPerSample) const {
    const double step = cyclesPerSample / kOversampling;
    double sum = 0.0;
    for (int k = 0; k < kOversampling; ++k) {
        sum += phase < 0.5 ? 1.0 : -1.0;
        phase += step;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
        }
    }
    return sum / kOversampling;
}

void SquareWaveSynth::render(int64_t first, int16_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        const int64_t sample = first + i;
        while (!tones_.empty() && tones_.front().endSample <= sample) {
            tones_.pop_front();
        }
        int hz = 0;
        if (!tones_.empty() && tones_.front().startSample <= sample) {
            hz = tones_.front().frequencyHz;
        }
        // The phase runs on through tones of the same frequency, so a long
        // note made of several tones has no seam; a new pitch starts afresh.
        if (hz != soundingHz_) {
            soundingHz_ = hz;
            phase_ = 0.0;
        }
        double input = 0.0;
        if (hz > 0) {
            input = squareAverage(phase_, static_cast<double>(hz) / sampleRate_);
        }
        if (sample >= beepStart_ && sample < beepEnd_) {
            input =
                std::clamp(input + squareAverage(beepPhase_, static_cast<double>(kBeepHz) / sampleRate_), -1.0, 1.0);
        }
        level_ += lowPassWeight_ * (input - level_);
        out[i] = static_cast<int16_t>(std::lrint(level_ * kAmplitude));
    }
}

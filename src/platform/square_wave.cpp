// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/square_wave.h"

#include <algorithm>
#include <cmath>

#include "platform/band_limited_step.h"

namespace {

// Headroom below full scale: a square wave is loud, and the beep may sound
// over a tone.
constexpr double kAmplitude = 0.3 * 32767.0;
constexpr int kBeepHz = 800;
// 1.5 * 2^52: a double this large has no fraction bits, so adding it rounds.
constexpr double kRoundingBias = 6755399441055744.0;

}  // namespace

SquareWaveSynth::SquareWaveSynth(int sampleRate) : sampleRate_(sampleRate) {}

void SquareWaveSynth::queue(Voice& voice, const ToneSpan& tone) {
    if (tone.endSample <= tone.startSample || tone.frequencyHz <= 0) {
        return;
    }
    // The phase runs on through tones of the same frequency back to back, so
    // a long note made of several tones has no seam; a new pitch, or one
    // after a silence, starts afresh.
    if (!voice.empty() && voice.back().endSample == tone.startSample && voice.back().frequencyHz == tone.frequencyHz) {
        voice.back().endSample = tone.endSample;
        return;
    }
    voice.push_back({tone.startSample, tone.endSample, tone.frequencyHz});
}

void SquareWaveSynth::cut(Voice& voice, int64_t sample) {
    while (!voice.empty() && voice.back().startSample >= sample) {
        voice.pop_back();
    }
    if (!voice.empty() && voice.back().endSample > sample) {
        voice.back().endSample = sample;
    }
}

void SquareWaveSynth::queueTone(const ToneSpan& tone) {
    queue(melody_, tone);
}

void SquareWaveSynth::cutAt(int64_t sample) {
    cut(melody_, sample);
}

void SquareWaveSynth::startBeep(int64_t atSample) {
    // A new beep takes over from one still sounding.
    cut(beep_, atSample);
    queue(beep_, {atSample, atSample + static_cast<int64_t>(std::nearbyint(kBeepSeconds * sampleRate_)), kBeepHz});
}

// Adds one tone's wave over the block: its sharp levels, +1 from its start
// and changing sign at every edge, and the correction of each step that
// reaches into the block. Edge j lies at start + j * rate / (2 * frequency):
// held as the whole numbers j * rate over 2 * frequency, so it never drifts.
void SquareWaveSynth::renderTone(const Tone& tone, int64_t first, int count) {
    const int64_t rate = sampleRate_;
    const int64_t halves = 2 * static_cast<int64_t>(tone.frequencyHz);  // edges a second
    const int64_t start = tone.startSample;
    const int64_t end = tone.endSample;
    const int64_t last = first + count;
    double* mix = mix_.data();

    // The sharp levels. A sample at or after edge j has passed j edges.
    int64_t n = std::max(start, first);
    const int64_t levelsEnd = std::min(end, last);
    if (n < levelsEnd) {
        int64_t passed = (n - start) * halves / rate;
        while (n < levelsEnd) {
            const int64_t nextEdge = start + ((passed + 1) * rate + halves - 1) / halves;
            const int64_t stop = std::min(nextEdge, levelsEnd);
            const double level = passed % 2 == 0 ? 1.0 : -1.0;
            for (; n < stop; ++n) {
                mix[n - first] += level;
            }
            ++passed;
        }
    }

    // The steps: up from silence at the start, down and up between, and back
    // to silence at the end.
    const int64_t reachFrom = first - kStepReach;
    const int64_t reachTo = last + kStepReach;
    if (start >= reachFrom && start <= reachTo) {
        addStepCorrection(mix, first, count, start, 0.0, 1.0);
    }
    const int64_t span = (end - start) * halves;  // the end, in rate-ths of an edge
    int64_t j = std::max<int64_t>(1, (reachFrom - start - 1) * halves / rate + 1);
    for (;; ++j) {
        const int64_t at = j * rate;  // edge j, times halves, from the start
        if (at >= span) {
            break;
        }
        const int64_t after = (at + halves - 1) / halves;  // the first sample at or after it
        if (start + after > reachTo) {
            break;
        }
        const double lateness = static_cast<double>(after * halves - at) / static_cast<double>(halves);
        addStepCorrection(mix, first, count, start + after, lateness, j % 2 == 1 ? -2.0 : 2.0);
    }
    if (end >= reachFrom && end <= reachTo) {
        // The level just before the end: the edges that lie before it.
        const int64_t before = (span + rate - 1) / rate - 1;
        addStepCorrection(mix, first, count, end, 0.0, before % 2 == 0 ? -1.0 : 1.0);
    }
}

void SquareWaveSynth::render(int64_t first, int16_t* out, int count) {
    if (count <= 0) {
        return;
    }
    mix_.assign(static_cast<size_t>(count), 0.0);
    for (Voice* voice : {&melody_, &beep_}) {
        // A tone is done once its last step's reach lies behind the block.
        while (!voice->empty() && voice->front().endSample + kStepReach <= first) {
            voice->pop_front();
        }
        for (const Tone& tone : *voice) {
            if (tone.startSample - kStepReach >= first + count) {
                break;
            }
            renderTone(tone, first, count);
        }
    }
    for (int i = 0; i < count; ++i) {
        const double value = std::clamp(mix_[static_cast<size_t>(i)] * kAmplitude, -32768.0, 32767.0);
        // To the nearest whole number, halves to even, as lrint rounds, but
        // without a call into the maths library for every sample.
        out[i] = static_cast<int16_t>((value + kRoundingBias) - kRoundingBias);
    }
}

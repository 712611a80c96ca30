// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC speaker's square wave, rendered sample by sample for an audio
// device or a sound file: the one synthesiser of the window host and ctv2wav.
// Tones are spans of sample indices on the host clock, so a tone change
// falls on its exact sample. The wave is band-limited: each edge is a step
// low-passed below half the sample rate (band_limited_step.h), so nothing
// folds back as a second, wrong pitch, and a tone's start and end are centred
// on their samples. Each edge is placed at its exact time by whole-number
// arithmetic, so a tone keeps its pitch and phase however long it lasts.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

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
    // between. An edge is heard a few samples ahead of its time (the step's
    // reach), so a tone must be queued before rendering comes within that of
    // its start for all of it to sound.
    void render(int64_t first, int16_t* out, int count);

    int sampleRate() const { return sampleRate_; }
    // Sounding tones still to be rendered, the beep's included.
    size_t queuedTones() const { return melody_.size() + beep_.size(); }

private:
    struct Tone {
        int64_t startSample;  // where the wave starts high
        int64_t endSample;
        int frequencyHz;
    };
    using Voice = std::deque<Tone>;

    static void queue(Voice& voice, const ToneSpan& tone);
    static void cut(Voice& voice, int64_t sample);
    void renderTone(const Tone& tone, int64_t first, int count);

    int sampleRate_;
    Voice melody_;
    Voice beep_;
    // The sum of the voices over the block being rendered, full scale 1.
    std::vector<double> mix_;
};

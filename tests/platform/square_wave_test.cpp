// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's square wave as the window host and ctv2wav render it: the
// same samples however the rendering is cut into blocks, one seamless wave
// through tones of one pitch, and cuts that end what sounds on their sample.
// An edge is a band-limited step centred on its time: half way at that
// sample, and reaching a few samples (kStepReach) either side, no further.

#include "platform/square_wave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/band_limited_step.h"

namespace {

std::vector<int16_t> render(SquareWaveSynth& synth, int64_t first, int count) {
    std::vector<int16_t> out(static_cast<size_t>(count));
    synth.render(first, out.data(), count);
    return out;
}

TEST(SquareWaveTest, BlocksOfAnySizeGiveTheSameSamples) {
    SquareWaveSynth whole(48000);
    SquareWaveSynth pieces(48000);
    for (SquareWaveSynth* synth : {&whole, &pieces}) {
        synth->queueTone({100, 3000, 440});
        synth->queueTone({3000, 5000, 0});
        synth->queueTone({5000, 9000, 2217});
    }
    const std::vector<int16_t> expected = render(whole, 0, 10000);
    std::vector<int16_t> got;
    int64_t at = 0;
    for (int size : {1, 255, 256, 4000, 17, 5471}) {
        const std::vector<int16_t> block = render(pieces, at, size);
        got.insert(got.end(), block.begin(), block.end());
        at += size;
    }
    EXPECT_EQ(got, expected);
}

TEST(SquareWaveTest, TonesOfOnePitchBackToBackAreOneWave) {
    SquareWaveSynth split(48000);
    split.queueTone({0, 1234, 262});
    split.queueTone({1234, 4000, 262});
    SquareWaveSynth one(48000);
    one.queueTone({0, 4000, 262});
    EXPECT_EQ(render(split, 0, 4000), render(one, 0, 4000));
}

TEST(SquareWaveTest, ACutEndsTheToneOnItsSampleAndDropsLaterOnes) {
    SquareWaveSynth synth(48000);
    synth.queueTone({0, 4800, 440});
    synth.queueTone({4800, 9600, 523});
    synth.cutAt(2000);
    EXPECT_EQ(synth.queuedTones(), 1u);
    const std::vector<int16_t> out = render(synth, 0, 9600);
    EXPECT_NE(out[1999 - kStepReach], 0);
    for (size_t n = 2000 + kStepReach; n < out.size(); ++n) {
        ASSERT_EQ(out[n], 0) << "sample " << n;
    }
}

TEST(SquareWaveTest, SilenceIsZeroAndAToneRisesHalfWayOnItsSample) {
    const double full = 0.3 * 32767;
    for (int hz : {58, 440, 2217}) {
        SquareWaveSynth synth(48000);
        synth.queueTone({500, 1000, hz});
        const std::vector<int16_t> out = render(synth, 0, 1100);
        for (size_t n = 0; n < 500 - kStepReach; ++n) {
            ASSERT_EQ(out[n], 0) << hz << " Hz, sample " << n;
        }
        for (size_t n = 1000 + kStepReach; n < out.size(); ++n) {
            ASSERT_EQ(out[n], 0) << hz << " Hz, sample " << n;
        }
        // The step from silence to +1 is centred on the start: half of it
        // there; the samples around it nearly mirror each other about that.
        EXPECT_NEAR(out[500], full / 2, full * 0.05) << hz << " Hz";
        if (hz < 1000) {
            EXPECT_NEAR(out[499] + out[501], full, full * 0.05) << hz << " Hz";
            EXPECT_GT(out[504], full * 0.9) << hz << " Hz";
        }
    }
}

TEST(SquareWaveTest, ABeepSoundsOverAToneWithoutClipping) {
    SquareWaveSynth both(48000);
    both.queueTone({0, 24000, 2217});
    both.startBeep(100);
    SquareWaveSynth tone(48000);
    tone.queueTone({0, 24000, 2217});
    SquareWaveSynth beep(48000);
    beep.startBeep(100);
    const std::vector<int16_t> mixed = render(both, 0, 24000);
    const std::vector<int16_t> a = render(tone, 0, 24000);
    const std::vector<int16_t> b = render(beep, 0, 24000);
    for (size_t n = 0; n < mixed.size(); ++n) {
        ASSERT_LE(std::abs(mixed[n] - (a[n] + b[n])), 1) << "sample " << n;
    }
    // The beep lasts 0.2 s from its sample.
    EXPECT_EQ(b[100 + 9600 + kStepReach], 0);
    EXPECT_NE(b[100 + 9600 - kStepReach - 1], 0);
}

}  // namespace

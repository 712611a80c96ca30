// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's square wave as the window host and ctv2wav render it: the
// same samples however the rendering is cut into blocks, one seamless wave
// through tones of one pitch, and cuts that end what sounds on their sample.

#include "platform/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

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
    EXPECT_NE(out[1999], 0);
    // The low-pass fades the edge within a few samples; then silence.
    for (size_t n = 2040; n < out.size(); ++n) {
        ASSERT_EQ(out[n], 0) << "sample " << n;
    }
}

TEST(SquareWaveTest, SilenceIsZeroAndAToneStartsOnItsSample) {
    SquareWaveSynth synth(48000);
    synth.queueTone({500, 1000, 58});
    const std::vector<int16_t> out = render(synth, 0, 1000);
    for (size_t n = 0; n < 500; ++n) {
        ASSERT_EQ(out[n], 0) << "sample " << n;
    }
    EXPECT_GT(out[500], 0);
}

}  // namespace

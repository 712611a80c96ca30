// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV file's bytes: a PCM header for 48 kHz mono 16-bit, then the square
// wave of each tone from its exact first sample to its exact end.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/band_limited_step.h"
#include "wav/melody_sound.h"
#include "wav/wav_file.h"

namespace {

uint32_t le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}
uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

std::vector<int16_t> samplesOf(const std::string& wav) {
    std::vector<int16_t> samples;
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<int16_t>(le16(wav, at)));
    }
    return samples;
}

TEST(WavFileTest, HeaderIsPcmMono16BitAtTheRate) {
    const std::string header = wavHeader(1000, 48000);
    ASSERT_EQ(header.size(), 44u);
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(header, 4), 36u + 2000u);
    EXPECT_EQ(header.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(header, 16), 16u);     // format chunk size
    EXPECT_EQ(le16(header, 20), 1);       // PCM
    EXPECT_EQ(le16(header, 22), 1);       // mono
    EXPECT_EQ(le32(header, 24), 48000u);  // samples a second
    EXPECT_EQ(le32(header, 28), 96000u);  // bytes a second
    EXPECT_EQ(le16(header, 32), 2);       // bytes a frame
    EXPECT_EQ(le16(header, 34), 16);      // bits a sample
    EXPECT_EQ(header.substr(36, 4), "data");
    EXPECT_EQ(le32(header, 40), 2000u);
}

TEST(WavFileTest, SamplesAreLittleEndianSigned) {
    std::string bytes;
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 0x1234};
    appendWavSamples(bytes, samples);
    EXPECT_EQ(bytes, std::string("\x00\x00\x01\x00\xFF\xFF\xFF\x7F\x00\x80\x34\x12", 12));
}

TEST(MelodySoundTest, TonesBeginAndEndOnTheirExactSamples) {
    // Silence, 440 Hz, silence, 262 Hz straight after 523 Hz: the file ends
    // where the last tone does.
    const std::vector<MelodyTone> tones = {
        {0.0, 0.1, 0}, {0.1, 0.35, 440}, {0.35, 0.4, 0}, {0.4, 0.45, 523}, {0.45, 0.6, 262}};
    const std::string wav = melodyWav(tones);
    const std::vector<int16_t> samples = samplesOf(wav);
    ASSERT_EQ(samples.size(), 28800u);
    EXPECT_EQ(le32(wav, 40), 28800u * 2);
    // Silence is exactly 0 where no edge reaches.
    for (int n = 0; n < 4800 - kStepReach; ++n) {
        ASSERT_EQ(samples[static_cast<size_t>(n)], 0) << "sample " << n;
    }
    for (int n = 16800 + kStepReach; n < 19200 - kStepReach; ++n) {
        ASSERT_EQ(samples[static_cast<size_t>(n)], 0) << "sample " << n;
    }
    // A tone starts high, half way up on its first sample; it ends half way
    // down on its end.
    const double full = 0.3 * 32767;
    EXPECT_NEAR(samples[4800], full / 2, full * 0.05);
    EXPECT_GT(samples[4800 + 4], full * 0.9);
    EXPECT_GT(samples[19200 + 4], full * 0.9);
    EXPECT_NEAR(std::abs(samples[16800]), full / 2, full * 0.05);
}

TEST(MelodySoundTest, TooLongForAWavIsRefusedBeforeAByte) {
    // One sample more than a WAV file's sizes can count.
    const double seconds = static_cast<double>(kMaxWavSamples + 1) / kWavSampleRate;
    const std::vector<MelodyTone> tones = {{0.0, seconds, 440}};
    std::string written;
    EXPECT_THROW(writeMelodySound(tones, SoundFormat::Wav, [&](std::string_view piece) { written += piece; }),
                 std::runtime_error);
    EXPECT_TRUE(written.empty());
    EXPECT_NO_THROW(checkWavLength(std::vector<MelodyTone>{{0.0, seconds - 1.0 / kWavSampleRate, 440}}));
}

// Rising zero crossings of the samples first..last.
int risingCrossings(const std::vector<int16_t>& samples, size_t first, size_t last) {
    int count = 0;
    for (size_t n = first + 1; n < last; ++n) {
        count += samples[n - 1] <= 0 && samples[n] > 0 ? 1 : 0;
    }
    return count;
}

TEST(MelodySoundTest, EachToneHasItsFrequency) {
    const std::vector<MelodyTone> tones = {{0.0, 1.0, 58}, {1.0, 2.0, 2217}, {2.0, 3.0, 440}};
    const std::vector<int16_t> samples = samplesOf(melodyWav(tones));
    ASSERT_EQ(samples.size(), 144000u);
    // Whole seconds, so a frequency's cycles: one either way for where the
    // count starts.
    EXPECT_NEAR(risingCrossings(samples, 0, 48000), 58, 1);
    EXPECT_NEAR(risingCrossings(samples, 48000, 96000), 2217, 1);
    EXPECT_NEAR(risingCrossings(samples, 96000, 144000), 440, 1);
}

TEST(MelodySoundTest, NoTonesMakeAnEmptyFile) {
    const std::string wav = melodyWav({});
    EXPECT_EQ(wav.size(), 44u);
    EXPECT_EQ(le32(wav, 40), 0u);
}

}  // namespace

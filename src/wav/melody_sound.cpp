// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav/melody_sound.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/square_wave.h"
#if CANTOVA_FLAC
#include "wav/flac_file.h"
#endif
#include "wav/wav_file.h"

namespace {

// Samples rendered at a time: small enough to stay in the cache.
constexpr int kBlockSamples = 8192;

}  // namespace

// Both ends of a tone go through this one rounding, so a tone that ends at the very time the next
// one starts shares its sample number, with no gap or overlap. 0.5 seconds at 48000 gives sample
// 24000.
int64_t sampleAtSeconds(double seconds, int sampleRate) {
    return static_cast<int64_t>(std::nearbyint(seconds * sampleRate));
}

uint64_t melodySampleCount(std::span<const MelodyTone> tones, int sampleRate) {
    int64_t endSample = 0;
    for (const MelodyTone& tone : tones) {
        // The furthest end counts, whatever the order of the tones; with no tones the sound has 0
        // samples.
        endSample = std::max(endSample, sampleAtSeconds(tone.endSeconds, sampleRate));
    }
    return static_cast<uint64_t>(endSample);
}

void checkWavLength(std::span<const MelodyTone> tones, int sampleRate) {
    // At 48000 samples a second the limit is 2147483629 samples, which the message gives as 44739
    // whole seconds.
    if (melodySampleCount(tones, sampleRate) > kMaxWavSamples) {
        throw std::runtime_error("the melody lasts longer than a WAV file can hold (" +
                                 std::to_string(kMaxWavSamples / static_cast<uint64_t>(sampleRate)) +
                                 " seconds); write it as FLAC (--format flac)");
    }
}

void renderMelody(std::span<const MelodyTone> tones, int sampleRate,
                  const std::function<void(std::span<const int16_t>)>& block) {
    const auto endSample = static_cast<int64_t>(melodySampleCount(tones, sampleRate));
    SquareWaveSynth synth(sampleRate);
    // Every tone is queued before the first block is rendered, so one that runs over a block's
    // edge is already known in full.
    for (const MelodyTone& tone : tones) {
        synth.queueTone({sampleAtSeconds(tone.startSeconds, sampleRate), sampleAtSeconds(tone.endSeconds, sampleRate),
                         tone.frequencyHz});
    }
    std::vector<int16_t> samples(kBlockSamples);
    for (int64_t at = 0; at < endSample; at += kBlockSamples) {
        // The last block may be short: 10000 samples go out as 8192 and then 1808.
        const int count = static_cast<int>(std::min<int64_t>(kBlockSamples, endSample - at));
        synth.render(at, samples.data(), count);
        // The next round overwrites the same buffer, so the callback has to use or copy the
        // samples before it returns.
        block(std::span<const int16_t>(samples.data(), static_cast<size_t>(count)));
    }
}

void writeMelodySound(std::span<const MelodyTone> tones, SoundFormat format,
                      const std::function<void(std::string_view)>& put, int sampleRate) {
    // The total is needed before any sample exists, because both the FLAC writer and the WAV
    // header take it up front.
    const uint64_t count = melodySampleCount(tones, sampleRate);
    if (format == SoundFormat::Flac) {
#if CANTOVA_FLAC
        FlacWriter flac(count, sampleRate, put);
        renderMelody(tones, sampleRate, [&](std::span<const int16_t> samples) { flac.write(samples); });
        flac.finish();
        return;
#else
        throw std::runtime_error("this build writes no FLAC files");
#endif
    }
    // This comes before the header is made, since a larger count would not fit its 32-bit sizes.
    checkWavLength(tones, sampleRate);
    put(wavHeader(count, sampleRate));
    std::string bytes;
    renderMelody(tones, sampleRate, [&](std::span<const int16_t> samples) {
        bytes.clear();
        appendWavSamples(bytes, samples);
        put(bytes);
    });
}

std::string melodyWav(std::span<const MelodyTone> tones, int sampleRate) {
    std::string bytes;
    writeMelodySound(
        tones, SoundFormat::Wav, [&](std::string_view piece) { bytes += piece; }, sampleRate);
    return bytes;
}

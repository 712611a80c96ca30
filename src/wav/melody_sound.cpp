// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav/melody_sound.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/square_wave.h"
#include "wav/wav_file.h"

int64_t sampleAtSeconds(double seconds, int sampleRate) {
    return static_cast<int64_t>(std::nearbyint(seconds * sampleRate));
}

std::string melodyWav(std::span<const MelodyTone> tones, int sampleRate) {
    int64_t endSample = 0;
    for (const MelodyTone& tone : tones) {
        endSample = std::max(endSample, sampleAtSeconds(tone.endSeconds, sampleRate));
    }
    if (static_cast<uint64_t>(endSample) > kMaxWavSamples) {
        throw std::runtime_error("the melody lasts longer than a WAV file can hold");
    }
    SquareWaveSynth synth(sampleRate);
    for (const MelodyTone& tone : tones) {
        synth.queueTone({sampleAtSeconds(tone.startSeconds, sampleRate), sampleAtSeconds(tone.endSeconds, sampleRate),
                         tone.frequencyHz});
    }
    std::string bytes = wavHeader(static_cast<uint64_t>(endSample), sampleRate);
    bytes.reserve(bytes.size() + static_cast<size_t>(endSample) * 2);
    // A second at a time: the tones are queued already, the buffer stays small.
    std::vector<int16_t> block(static_cast<size_t>(sampleRate));
    for (int64_t at = 0; at < endSample; at += sampleRate) {
        const int count = static_cast<int>(std::min<int64_t>(sampleRate, endSample - at));
        synth.render(at, block.data(), count);
        appendWavSamples(bytes, std::span<const int16_t>(block.data(), static_cast<size_t>(count)));
    }
    return bytes;
}

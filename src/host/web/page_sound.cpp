// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's sound for the page: the tiny PC's square wave (the one the
// window host and ctv2wav render) driven by the page's script, which places
// the tones on the audio clock in its samples and pulls the samples as Web
// Audio asks for them. Sample numbers come as doubles, exact to 2^53.

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/square_wave.h"

namespace {

std::optional<SquareWaveSynth> synth;
std::vector<int16_t> block;
std::vector<float> floats;

int64_t sampleOf(double number) {
    return static_cast<int64_t>(number);
}

}  // namespace

// clang-format off
EM_JS(void, pageTakeSoundJs, (const float* samples, int count), {
    Module.cantovaPage.takeSound(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
});
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE void cantovaSoundStart(int sampleRate) {
    synth.emplace(sampleRate);
}

EMSCRIPTEN_KEEPALIVE void cantovaSoundTone(int frequencyHz, double startSample, double endSample) {
    if (synth) {
        synth->queueTone({sampleOf(startSample), sampleOf(endSample), frequencyHz});
    }
}

EMSCRIPTEN_KEEPALIVE void cantovaSoundCut(double atSample) {
    if (synth) {
        synth->cutAt(sampleOf(atSample));
    }
}

EMSCRIPTEN_KEEPALIVE void cantovaSoundBeep(double atSample) {
    if (synth) {
        synth->startBeep(sampleOf(atSample));
    }
}

// Renders count samples from firstSample and hands them to the page as
// floats of full scale 1.
EMSCRIPTEN_KEEPALIVE void cantovaSoundRender(double firstSample, int count) {
    if (!synth || count <= 0) {
        return;
    }
    block.resize(static_cast<size_t>(count));
    floats.resize(static_cast<size_t>(count));
    synth->render(sampleOf(firstSample), block.data(), count);
    for (size_t i = 0; i < block.size(); ++i) {
        floats[i] = static_cast<float>(block[i]) / 32768.0f;
    }
    pageTakeSoundJs(floats.data(), count);
}
}

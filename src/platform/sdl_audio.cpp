#include "platform/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "platform/sdl_square_wave.h"

namespace {

constexpr int kWantedRate = 48000;
// About 5 ms a buffer: small enough for a prompt note, large enough for the
// callback to keep up.
constexpr int kWantedFrames = 256;
// A device that has not asked for samples this long is stalled; the clock
// then goes on by the wall clock.
constexpr double kStallSeconds = 0.5;

double secondsBetween(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct SdlAudio::State {
    SDL_AudioDeviceID device = 0;
    int rate = kWantedRate;
    int frames = kWantedFrames;
    uint64_t openedCounter = 0;

    // The synthesizer is shared with the callback under the device lock.
    std::optional<SquareWaveSynth> synth;
    int64_t renderPosition = 0;  // the next sample the callback renders (callback only)

    // The clock reads these without the device lock, which a program
    // polling the clock in a loop would otherwise keep from the callback: a
    // sequence count, odd while the callback writes.
    std::atomic<uint64_t> published{0};
    std::atomic<int64_t> publishedPosition{0};
    std::atomic<uint64_t> publishedCounter{0};
    std::atomic<double> lastClock{0.0};

    static void callback(void* userData, Uint8* stream, int bytes) {
        auto& self = *static_cast<State*>(userData);
        const int count = bytes / static_cast<int>(sizeof(int16_t));
        // The clock runs at most two buffers ahead of the samples rendered,
        // unless the device stalled and the clock went on by the wall clock:
        // then the samples it passed are gone.
        const int64_t earliest = static_cast<int64_t>(std::floor(self.lastClock.load() * self.rate)) - 2 * self.frames;
        self.renderPosition = std::max(self.renderPosition, earliest);
        self.synth->render(self.renderPosition, reinterpret_cast<int16_t*>(stream), count);
        self.renderPosition += count;
        self.published.fetch_add(1);
        self.publishedPosition.store(self.renderPosition);
        self.publishedCounter.store(SDL_GetPerformanceCounter());
        self.published.fetch_add(1);
    }

    // The clock runs one buffer ahead of the samples rendered and, between
    // callbacks, on with the wall clock for at most one more buffer. So any
    // time it shows has not been rendered yet, even if a callback runs just
    // after the clock was read: a tone starting now is heard from its first
    // sample.
    double clock() {
        int64_t position = 0;
        uint64_t counter = 0;
        for (;;) {
            const uint64_t before = published.load();
            position = publishedPosition.load();
            counter = publishedCounter.load();
            if (before % 2 == 0 && published.load() == before) {
                break;
            }
        }
        const uint64_t nowCounter = SDL_GetPerformanceCounter();
        const double buffer = static_cast<double>(frames) / rate;
        const double elapsed = nowCounter > counter ? secondsBetween(counter, nowCounter) : 0.0;
        const double base = static_cast<double>(position + frames) / rate;
        const double value = base + (elapsed < kStallSeconds ? std::min(elapsed, buffer) : elapsed);
        const double shown = std::max(lastClock.load(), value);
        lastClock.store(shown);
        return shown;
    }

    int64_t sampleAt(double seconds) const { return static_cast<int64_t>(std::nearbyint(seconds * rate)); }
};

SdlAudio::SdlAudio(bool wantSound) : state_(std::make_unique<State>()) {
    state_->openedCounter = SDL_GetPerformanceCounter();
    if (!wantSound || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kWantedFrames;
    wanted.callback = &State::callback;
    wanted.userdata = state_.get();
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    state_->device = device;
    state_->rate = obtained.freq;
    state_->frames = obtained.samples;
    state_->synth.emplace(obtained.freq);
    state_->publishedCounter.store(SDL_GetPerformanceCounter());
    SDL_PauseAudioDevice(device, 0);
}

SdlAudio::~SdlAudio() {
    if (state_->device != 0) {
        SDL_CloseAudioDevice(state_->device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::sounding() const {
    return state_->device != 0;
}
int SdlAudio::sampleRate() const {
    return state_->rate;
}
int SdlAudio::bufferFrames() const {
    return state_->frames;
}

double SdlAudio::nowSeconds() {
    if (state_->device == 0) {
        return secondsBetween(state_->openedCounter, SDL_GetPerformanceCounter());
    }
    return state_->clock();
}

void SdlAudio::startTone(int frequencyHz, double startSeconds, double endSeconds) {
    if (state_->device == 0) {
        return;
    }
    SDL_LockAudioDevice(state_->device);
    state_->synth->queueTone({state_->sampleAt(startSeconds), state_->sampleAt(endSeconds), frequencyHz});
    SDL_UnlockAudioDevice(state_->device);
}

void SdlAudio::cutTone(double atSeconds) {
    if (state_->device == 0) {
        return;
    }
    SDL_LockAudioDevice(state_->device);
    state_->synth->cutAt(state_->sampleAt(atSeconds));
    SDL_UnlockAudioDevice(state_->device);
}

void SdlAudio::beep() {
    if (state_->device == 0) {
        return;
    }
    const int64_t at = state_->sampleAt(state_->clock());
    SDL_LockAudioDevice(state_->device);
    state_->synth->startBeep(at);
    SDL_UnlockAudioDevice(state_->device);
}

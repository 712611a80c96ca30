#include "platform/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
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
constexpr double kStallSeconds = 0.1;

double secondsBetween(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct SdlAudio::State {
    SDL_AudioDeviceID device = 0;
    int rate = kWantedRate;
    int frames = kWantedFrames;
    uint64_t openedCounter = 0;

    // Shared with the callback; guarded by the device lock.
    std::optional<SquareWaveSynth> synth;
    int64_t renderPosition = 0;  // the next sample the callback renders
    uint64_t callbackCounter = 0;
    double lastClock = 0.0;

    static void callback(void* userData, Uint8* stream, int bytes) {
        auto& self = *static_cast<State*>(userData);
        const int count = bytes / static_cast<int>(sizeof(int16_t));
        // After a stall the clock has run on by the wall clock; the samples
        // it passed are gone.
        const int64_t earliest = static_cast<int64_t>(std::floor(self.lastClock * self.rate)) - self.frames;
        self.renderPosition = std::max(self.renderPosition, earliest);
        self.synth->render(self.renderPosition, reinterpret_cast<int16_t*>(stream), count);
        self.renderPosition += count;
        self.callbackCounter = SDL_GetPerformanceCounter();
    }

    // The clock runs one buffer ahead of the samples rendered and, between
    // callbacks, on with the wall clock for at most one more buffer. So any
    // time it shows has not been rendered yet, even if a callback runs just
    // after the clock was read: a tone starting now is heard from its first
    // sample.
    double clockLocked() {
        const uint64_t nowCounter = SDL_GetPerformanceCounter();
        const double buffer = static_cast<double>(frames) / rate;
        const double elapsed = secondsBetween(callbackCounter, nowCounter);
        const double base = static_cast<double>(renderPosition + frames) / rate;
        const double clock = base + (elapsed < kStallSeconds ? std::min(elapsed, buffer) : elapsed);
        lastClock = std::max(lastClock, clock);
        return lastClock;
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
    state_->callbackCounter = SDL_GetPerformanceCounter();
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
    SDL_LockAudioDevice(state_->device);
    const double clock = state_->clockLocked();
    SDL_UnlockAudioDevice(state_->device);
    return clock;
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
    SDL_LockAudioDevice(state_->device);
    state_->synth->startBeep(state_->sampleAt(state_->clockLocked()));
    SDL_UnlockAudioDevice(state_->device);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/square_wave.h"

namespace {

constexpr int kWantedRate = 48000;
// About 5 ms a buffer: small enough for a prompt note, large enough for the
// callback to keep up.
constexpr int kWantedFrames = 256;
// A device that has not asked for samples this long is stalled; the clock
// then goes on by the wall clock.
constexpr double kStallSeconds = 0.5;
// The device stays open this long after the last sound, so notes played one
// after another by hand do not open it each time.
constexpr double kRestAfterSeconds = 2.0;
// A sample louder than this after a stretch of quiet ones starts a sound.
constexpr int kQuietLevel = 300;
constexpr int kQuietSamples = 16;

double secondsBetween(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct SdlAudio::State {
    bool available = false;        // sound is wanted, and nothing has failed yet
    bool started = false;          // SDL's audio system runs
    SDL_AudioDeviceID device = 0;  // 0 at rest
    int rate = kWantedRate;
    int frames = kWantedFrames;
    // At rest the clock runs on from this value, by the wall clock.
    double restClock = 0.0;
    uint64_t restCounter = 0;
    double quietFrom = 0.0;  // when everything asked for has sounded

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

    std::function<void(std::chrono::steady_clock::time_point)> onsetObserver;
    int quietRun = kQuietSamples;  // callback only

    static void callback(void* userData, Uint8* stream, int bytes) {
        auto& self = *static_cast<State*>(userData);
        const int count = bytes / static_cast<int>(sizeof(int16_t));
        auto* out = reinterpret_cast<int16_t*>(stream);
        // The clock runs at most two buffers ahead of the samples rendered,
        // unless the device stalled and the clock went on by the wall clock:
        // then the samples it passed are gone.
        const int64_t earliest = static_cast<int64_t>(std::floor(self.lastClock.load() * self.rate)) - 2 * self.frames;
        self.renderPosition = std::max(self.renderPosition, earliest);
        self.synth->render(self.renderPosition, out, count);
        self.renderPosition += count;
        self.published.fetch_add(1);
        self.publishedPosition.store(self.renderPosition);
        self.publishedCounter.store(SDL_GetPerformanceCounter());
        self.published.fetch_add(1);
        if (self.onsetObserver) {
            self.reportOnset(out, count);
        }
    }

    void reportOnset(const int16_t* out, int count) {
        const auto handedAt = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            if (std::abs(out[i]) <= kQuietLevel) {
                ++quietRun;
                continue;
            }
            if (quietRun >= kQuietSamples) {
                onsetObserver(handedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(static_cast<double>(i) / rate)));
            }
            quietRun = 0;
        }
    }

    // Open, the clock runs one buffer ahead of the samples rendered and,
    // between callbacks, on with the wall clock for at most one more buffer.
    // So any time it shows has not been rendered yet, even if a callback runs
    // just after the clock was read: a tone starting now is heard from its
    // first sample.
    double clock() {
        double value = 0.0;
        const uint64_t nowCounter = SDL_GetPerformanceCounter();
        if (device == 0) {
            value = restClock + secondsBetween(restCounter, nowCounter);
        } else {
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
            const double buffer = static_cast<double>(frames) / rate;
            const double elapsed = nowCounter > counter ? secondsBetween(counter, nowCounter) : 0.0;
            const double base = static_cast<double>(position + frames) / rate;
            value = base + (elapsed < kStallSeconds ? std::min(elapsed, buffer) : elapsed);
        }
        const double shown = std::max(lastClock.load(), value);
        lastClock.store(shown);
        return shown;
    }

    int64_t sampleAt(double seconds) const { return static_cast<int64_t>(std::nearbyint(seconds * rate)); }

    // Opens the device, its first sample at the given time (or now, if that
    // is earlier). False when no device opens: the sound is gone for good.
    bool wake(double fromSeconds) {
        if (device != 0) {
            return true;
        }
        if (!available) {
            return false;
        }
        if (!started && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            available = false;
            return false;
        }
        started = true;
        const double from = std::min(fromSeconds, clock());
        SDL_AudioSpec wanted{};
        wanted.freq = kWantedRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = kWantedFrames;
        wanted.callback = &State::callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(
            nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (opened == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            started = false;
            available = false;
            return false;
        }
        // The device starts paused: nothing here races with the callback.
        if (!synth || obtained.freq != rate) {
            synth.emplace(obtained.freq);
        }
        rate = obtained.freq;
        frames = obtained.samples;
        renderPosition = sampleAt(from);
        publishedPosition.store(renderPosition);
        publishedCounter.store(SDL_GetPerformanceCounter());
        quietRun = kQuietSamples;
        device = opened;
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    // The audio system goes down with the device: some drivers keep a
    // thread that looks for new devices several times a second.
    void rest() {
        // With the callback stopped, the clock as the device left it is
        // where the wall clock takes over.
        SDL_CloseAudioDevice(device);
        restClock = clock();
        restCounter = SDL_GetPerformanceCounter();
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started = false;
    }
};

SdlAudio::SdlAudio(bool wantSound) : state_(std::make_unique<State>()) {
    state_->restCounter = SDL_GetPerformanceCounter();
    state_->available = wantSound;
}

SdlAudio::~SdlAudio() {
    if (state_->device != 0) {
        SDL_CloseAudioDevice(state_->device);
    }
    if (state_->started) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::sounding() const {
    return state_->available;
}
int SdlAudio::sampleRate() const {
    return state_->rate;
}
int SdlAudio::bufferFrames() const {
    return state_->frames;
}

double SdlAudio::nowSeconds() {
    return state_->clock();
}

void SdlAudio::startTone(int frequencyHz, double startSeconds, double endSeconds) {
    State& s = *state_;
    // Silence needs no device; it only has to be kept if one is open.
    if (frequencyHz > 0 ? !s.wake(startSeconds) : s.device == 0) {
        return;
    }
    SDL_LockAudioDevice(s.device);
    s.synth->queueTone({s.sampleAt(startSeconds), s.sampleAt(endSeconds), frequencyHz});
    SDL_UnlockAudioDevice(s.device);
    s.quietFrom = std::max(s.quietFrom, endSeconds);
}

void SdlAudio::cutTone(double atSeconds) {
    State& s = *state_;
    if (s.device == 0) {
        return;
    }
    SDL_LockAudioDevice(s.device);
    s.synth->cutAt(s.sampleAt(atSeconds));
    SDL_UnlockAudioDevice(s.device);
}

void SdlAudio::beep() {
    State& s = *state_;
    if (!s.wake(s.clock())) {
        return;
    }
    const double at = s.clock();
    SDL_LockAudioDevice(s.device);
    s.synth->startBeep(s.sampleAt(at));
    SDL_UnlockAudioDevice(s.device);
    s.quietFrom = std::max(s.quietFrom, at + kBeepSeconds);
}

void SdlAudio::restIfQuiet() {
    if (state_->device != 0 && secondsUntilRest() <= 0.0) {
        state_->rest();
    }
}

double SdlAudio::secondsUntilRest() {
    if (state_->device == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(0.0, state_->quietFrom + kRestAfterSeconds - state_->clock());
}

void SdlAudio::setOnsetObserver(std::function<void(std::chrono::steady_clock::time_point)> observer) {
    state_->onsetObserver = std::move(observer);
}

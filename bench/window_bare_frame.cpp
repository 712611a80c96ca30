// SPDX-License-Identifier: GPL-3.0-or-later
// The least an SDL program can do to show a 640x480 picture, drawn the way
// the editor's window draws it (software renderer, streaming texture, one
// copy to the window): the anchor the window benchmarks measure the editor
// against. DISPLAY must be set, e.g. under Xvfb.
//
//   window_bare_frame start      prints "presented NS" (steady clock) at
//                                the first frame, then ends
//   window_bare_frame wait       the same, then waits for events until it
//                                is closed or terminated
//   window_bare_frame keys N     answers each of N Down keys (typed with
//                                xdotool) with a new frame; prints
//                                "key_to_frame_ms MS" for each
//   window_bare_frame audio N    opens and closes the default audio device
//                                N times; prints "open_to_callback_ms MS"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_RESIZABLE);
        renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                          SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                      : nullptr;
        return texture != nullptr;
    }

    void present(uint32_t colour) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < kHeight; ++y) {
                auto* row =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
                for (int x = 0; x < kWidth; ++x) {
                    row[x] = colour;
                }
            }
            SDL_UnlockTexture(texture);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

int keys(Window& w, int count) {
    std::atomic<bool> typed{false};
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int i = 0; i < count; ++i) {
            if (std::system("xdotool key Down") != 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        typed = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    int answered = 0;
    uint32_t colour = 0xFF0000AA;
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0 || event.type == SDL_QUIT) {
            if (typed) {
                break;
            }
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_DOWN) {
            // The same measure as the editor's: from when SDL took the key
            // from the window system to the frame on screen.
            const uint32_t queuedMs = SDL_GetTicks() - event.key.timestamp;
            const Clock::time_point arrived = Clock::now() - std::chrono::milliseconds(queuedMs);
            colour ^= 0x00FFFF00;
            w.present(colour);
            std::printf("key_to_frame_ms %.3f\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - arrived).count());
            ++answered;
        }
    }
    typist.join();
    return answered == count ? 0 : 1;
}

std::atomic<long long> firstCallbackNs{0};

void audioCallback(void*, Uint8* stream, int bytes) {
    long long expected = 0;
    firstCallbackNs.compare_exchange_strong(expected, nowNs());
    std::memset(stream, 0, static_cast<size_t>(bytes));
}

int audio(int count) {
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "window_bare_frame: no audio: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 256;
        wanted.callback = audioCallback;
        SDL_AudioSpec obtained{};
        firstCallbackNs = 0;
        const long long opening = nowNs();
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
            nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (device == 0) {
            std::fprintf(stderr, "window_bare_frame: no audio device: %s\n", SDL_GetError());
            return 1;
        }
        SDL_PauseAudioDevice(device, 0);
        while (firstCallbackNs == 0) {
            SDL_Delay(1);
        }
        std::printf("open_to_callback_ms %.3f\n", static_cast<double>(firstCallbackNs - opening) / 1e6);
        SDL_CloseAudioDevice(device);
    }
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "audio") {
        return audio(count);
    }
    if (mode != "start" && mode != "wait" && mode != "keys") {
        std::fprintf(stderr, "usage: %s start|wait|keys N|audio N\n", argv[0]);
        return 2;
    }
    Window w;
    if (!w.open()) {
        std::fprintf(stderr, "window_bare_frame: %s\n", SDL_GetError());
        return 1;
    }
    w.present(0xFF0000AA);
    std::printf("presented %lld\n", nowNs());
    std::fflush(stdout);
    int status = 0;
    if (mode == "wait") {
        SDL_Event event;
        while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
        }
    } else if (mode == "keys") {
        status = keys(w, count);
    }
    SDL_Quit();
    return status;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_key_map.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/sdl_x11_desktop.h"
#include "platform/end_requests.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "platform/typed_text.h"

namespace {

// Empty polls in a row after which the program is taken to be waiting; each
// further poll sleeps on the event queue until something arrives. A key
// wakes the queue at once, so the answer is still on screen at the next
// refresh. The host looks up this often even so, for whatever a signal may
// have left for it, and sooner when the audio device is due to rest.
constexpr int kIdlePolls = 64;
constexpr int kIdleCheckMs = 500;
constexpr int kButtonHeldWaitMs = 20;
// Waits for a time keep this granularity, so the clock is checked often.
constexpr int kTimedWaitMs = 5;
// A click this soon after the window came to the front only brought it there.
constexpr uint32_t kFocusClickMs = 500;
constexpr uint64_t kNothingShown = std::numeric_limits<uint64_t>::max();
constexpr std::chrono::steady_clock::rep kNoInput = std::numeric_limits<std::chrono::steady_clock::rep>::min();

int buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return kMouseButtonLeft;
        case SDL_BUTTON_RIGHT:
            return kMouseButtonRight;
        case SDL_BUTTON_MIDDLE:
            return kMouseButtonMiddle;
        default:
            return 0;
    }
}

}  // namespace

struct SdlHost::State {
    std::optional<SdlWindow> window;
    std::optional<SdlAudio> audio;
    std::function<void(const PresentedFrame&)> presentObserver;

    uint64_t shownGeneration = kNothingShown;
    int emptyPolls = 0;
    std::optional<std::chrono::steady_clock::time_point> unansweredInput;
    // The latest input, for the tone observer on the audio thread.
    std::atomic<std::chrono::steady_clock::rep> lastInputAt{kNoInput};
    std::function<void(const SoundedTone&)> toneObserver;

    int swallowedButtons = 0;
    std::optional<uint32_t> focusGainedAt;
    bool skipNextMotion = false;

    // The audio thread may call the tone observer until the device closes.
    ~State() { audio.reset(); }

    void noteInput(uint32_t eventTicks) {
        emptyPolls = 0;  // input came: the program is busy again
        // The event waited in the queue since its time stamp.
        const uint32_t queuedMs = SDL_GetTicks() - eventTicks;
        const auto arrived = std::chrono::steady_clock::now() - std::chrono::milliseconds(queuedMs);
        lastInputAt.store(arrived.time_since_epoch().count());
        if (unansweredInput) {
            return;
        }
        unansweredInput = arrived;
    }

    // How long an idle poll may sleep. A button held down repeats its key
    // after a while, so the program must keep looking at the clock.
    int idleWaitMs() {
        if (mouseButtons() != 0) {
            return kButtonHeldWaitMs;
        }
        const double untilRest = audio->secondsUntilRest();
        if (untilRest * 1000.0 >= kIdleCheckMs) {
            return kIdleCheckMs;
        }
        return std::max(1, static_cast<int>(std::ceil(untilRest * 1000.0)));
    }

    void present() {
        shownGeneration = frameGeneration();
        if (!window) {
            return;
        }
        window->present(frameData());
        if (presentObserver) {
            presentObserver({std::chrono::steady_clock::now(), unansweredInput});
        }
        unansweredInput.reset();
    }

    void presentIfChanged() {
        if (frameGeneration() != shownGeneration) {
            present();
        }
    }

    void toggleFullscreen() {
        window->toggleFullscreen();
        // In fullscreen the pointer belongs to the program; in a window it
        // stays the user's.
        SDL_SetRelativeMouseMode(window->fullscreen() ? SDL_TRUE : SDL_FALSE);
        skipNextMotion = true;
    }

    // The host's pointer shows only off the picture: the program never
    // shows one, and an arrow that does nothing would confuse.
    void showPointerAt(int x, int y) {
        const int wanted = window->pictureContains(x, y) ? SDL_DISABLE : SDL_ENABLE;
        if (SDL_ShowCursor(SDL_QUERY) != wanted) {
            SDL_ShowCursor(wanted);
        }
    }

    void showPointerWherePointed() {
        if (!window || window->fullscreen()) {
            return;
        }
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        if (SDL_GetMouseFocus() == SDL_GetWindowFromID(window->id())) {
            showPointerAt(x, y);
        }
    }

    void keyDown(const SDL_KeyboardEvent& event) {
        const SDL_Keysym& key = event.keysym;
        if ((key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT) &&
            !(key.mod & KMOD_CTRL)) {
            if (window && event.repeat == 0) {
                toggleFullscreen();
                showPointerWherePointed();
            }
            return;
        }
        if (key.scancode == SDL_SCANCODE_F4 && (key.mod & KMOD_ALT) && !(key.mod & (KMOD_CTRL | KMOD_SHIFT))) {
            // A window manager turns Alt+F4 into a close request; without
            // one it arrives here as a key.
            if (event.repeat == 0) {
                postCloseRequest();
            }
            return;
        }
        if (const auto bios = biosKeyForKeyDown(key)) {
            pushKey(bios->character, bios->scanCode);
            noteInput(event.timestamp);
        }
        focusGainedAt.reset();
    }

    void textInput(const SDL_TextInputEvent& event) {
        if (altKeyHeld(static_cast<uint16_t>(SDL_GetModState()))) {
            return;  // Alt with a letter came as a key already
        }
        for (const char character : textToCp437(event.text)) {
            const auto code = static_cast<uint8_t>(character);
            pushKey(code, scanCodeForCharacter(code));
        }
        noteInput(event.timestamp);
    }

    void mouseMotion(const SDL_MouseMotionEvent& event) {
        if (!window) {
            return;
        }
        if (!window->fullscreen()) {
            showPointerAt(event.x, event.y);
        }
        if (skipNextMotion) {
            // The first motion after entering the window measures from
            // where the pointer left it.
            skipNextMotion = false;
            return;
        }
        const double scale = window->picturePixelsPerUnit();
        if (moveMouseByFraction(event.xrel * scale, event.yrel * scale)) {
            noteInput(event.timestamp);
        }
    }

    void mouseButton(const SDL_MouseButtonEvent& event, bool down) {
        const int bit = buttonBit(event.button);
        if (bit == 0) {
            return;
        }
        if (down) {
            const bool focusClick = focusGainedAt && event.timestamp - *focusGainedAt < kFocusClickMs;
            focusGainedAt.reset();
            if (focusClick) {
                swallowedButtons |= bit;
                return;
            }
            mouseButtonDown(bit);
        } else {
            if (swallowedButtons & bit) {
                swallowedButtons &= ~bit;
                return;
            }
            mouseButtonUp(bit);
        }
        noteInput(event.timestamp);
    }

    void windowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SHOWN:
                if (window) {
                    forgetTransientOwner(SDL_GetWindowFromID(window->id()));
                }
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (window && shownGeneration != kNothingShown) {
                    window->refresh();
                }
                showPointerWherePointed();  // the picture may have moved under it
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focusGainedAt = event.timestamp;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Buttons released elsewhere never come back as releases.
                swallowedButtons = 0;
                setMouseButtons(0);
                break;
            case SDL_WINDOWEVENT_ENTER:
                skipNextMotion = true;
                break;
            default:
                break;
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                // The program asks about a modified melody at its next poll.
                postCloseRequest();
                break;
            case SDL_WINDOWEVENT:
                windowEvent(event.window);
                break;
            case SDL_KEYDOWN:
                keyDown(event.key);
                break;
            case SDL_TEXTINPUT:
                textInput(event.text);
                break;
            case SDL_MOUSEMOTION:
                mouseMotion(event.motion);
                break;
            case SDL_MOUSEBUTTONDOWN:
                mouseButton(event.button, true);
                break;
            case SDL_MOUSEBUTTONUP:
                mouseButton(event.button, false);
                break;
            default:
                break;
        }
    }

    void handlePending() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            handle(event);
        }
    }

    // Sleeps on the event queue for up to the time given, handling what
    // arrives.
    void waitForEvents(int timeoutMs) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
            handle(event);
            handlePending();
        }
    }
};

SdlHost::SdlHost(SdlHostOptions options) : state_(std::make_unique<State>()) {
    // Signals come as end requests (termination_signals.h), not as quits.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Cantova");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        platformFailure(FailureKind::Other, std::string("cannot start SDL: ") + SDL_GetError());
    }
    try {
        if (options.window) {
            state_->window.emplace();
            SDL_StartTextInput();
        }
        state_->audio.emplace(options.sound);
    } catch (...) {
        state_.reset();
        SDL_Quit();
        throw;
    }
}

SdlHost::~SdlHost() {
    if (&currentHost() == this) {
        installHost(nullptr);
    }
    state_.reset();
    if (!displayLost()) {
        SDL_Quit();
    }
}

void SdlHost::setPresentObserver(std::function<void(const PresentedFrame&)> observer) {
    state_->presentObserver = std::move(observer);
}

void SdlHost::setToneObserver(std::function<void(const SoundedTone&)> observer) {
    State& s = *state_;
    s.toneObserver = std::move(observer);
    s.audio->setOnsetObserver([&s](std::chrono::steady_clock::time_point soundedAt) {
        SoundedTone tone{soundedAt, std::nullopt};
        const auto inputAt = s.lastInputAt.load();
        if (inputAt != kNoInput) {
            tone.inputAt = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(inputAt));
        }
        s.toneObserver(tone);
    });
}

void SdlHost::requestClose() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool SdlHost::sounding() const {
    return state_->audio->sounding();
}

int SdlHost::sampleRate() const {
    return state_->audio->sampleRate();
}

void SdlHost::inputPolled(bool found) {
    State& s = *state_;
    s.emptyPolls = found ? 0 : std::min(s.emptyPolls + 1, kIdlePolls);
    s.handlePending();  // resets the count when input arrives
    s.presentIfChanged();
    s.audio->restIfQuiet();
    if (s.emptyPolls >= kIdlePolls && !keyWaiting()) {
        s.waitForEvents(s.idleWaitMs());
    }
}

double SdlHost::nowSeconds() {
    return state_->audio->nowSeconds();
}

double SdlHost::toneLeadSeconds() {
    // The audio clock runs a buffer ahead of the samples rendered.
    const SdlAudio& audio = *state_->audio;
    return audio.sounding() ? 0.5 * audio.bufferFrames() / static_cast<double>(audio.sampleRate()) : 0.0;
}

void SdlHost::waitUntil(double seconds) {
    State& s = *state_;
    s.emptyPolls = 0;
    for (;;) {
        s.handlePending();
        s.presentIfChanged();
        s.audio->restIfQuiet();
        const double remaining = seconds - nowSeconds();
        if (remaining <= 0.0) {
            return;
        }
        // Sleep while the goal is a few milliseconds away; spin the last one.
        const int sleepMs = std::min(kTimedWaitMs, static_cast<int>(remaining * 1000.0) - 1);
        if (sleepMs >= 1) {
            s.waitForEvents(sleepMs);
        } else {
            std::this_thread::yield();
        }
    }
}

void SdlHost::startTone(int frequencyHz, double startSeconds, double endSeconds) {
    state_->emptyPolls = 0;
    state_->audio->startTone(frequencyHz, startSeconds, endSeconds);
}

void SdlHost::cutTone(double atSeconds) {
    state_->audio->cutTone(atSeconds);
}

void SdlHost::beep() {
    state_->audio->beep();
}

void SdlHost::presentFrame() {
    state_->present();
}

void SdlHost::wake() {
    if (displayLost()) {
        return;
    }
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void SdlHost::titleChanged(const std::string& title) {
    if (state_->window) {
        SDL_SetWindowTitle(SDL_GetWindowFromID(state_->window->id()), title.c_str());
    }
}

#include "platform/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_key_map.h"
#include "platform/sdl_text_to_cp437.h"
#include "platform/sdl_window.h"

namespace {

// Empty polls in a row after which the program is taken to be waiting, and
// each further poll may sleep on the event queue this long. A key wakes the
// queue at once, so the answer is still on screen at the next refresh.
constexpr int kIdlePolls = 64;
constexpr int kIdleWaitMs = 20;
// Waits for a time keep this granularity, so the clock is checked often.
constexpr int kTimedWaitMs = 5;
// A click this soon after the window came to the front only brought it there.
constexpr uint32_t kFocusClickMs = 500;
constexpr uint64_t kNothingShown = std::numeric_limits<uint64_t>::max();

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

// Asks before unsaved changes are thrown away; true when the user lets them go.
bool confirmDiscard(SDL_Window* parent) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Annulla"},
        {0, 1, "Esci senza salvare"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING,
                                 parent,
                                 parent != nullptr ? SDL_GetWindowTitle(parent) : "Cantova",
                                 "La melodia \xC3\xA8 modificata e non salvata. Uscire senza salvare?",
                                 SDL_arraysize(buttons),
                                 buttons,
                                 nullptr};
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        return false;  // no way to ask: keep the melody
    }
    return chosen == 1;
}

}  // namespace

struct SdlHost::State {
    std::optional<SdlWindow> window;
    std::optional<SdlAudio> audio;
    std::function<bool()> unsavedChanges;
    std::function<void(const PresentedFrame&)> presentObserver;

    uint64_t shownGeneration = kNothingShown;
    int emptyPolls = 0;
    std::optional<std::chrono::steady_clock::time_point> unansweredInput;

    int buttons = 0;
    int swallowedButtons = 0;
    std::optional<uint32_t> focusGainedAt;
    bool skipNextMotion = false;
    double motionX = 0.0;  // picture pixels not yet passed on
    double motionY = 0.0;

    void noteInput(uint32_t eventTicks) {
        emptyPolls = 0;  // input came: the program is busy again
        if (unansweredInput) {
            return;
        }
        // The event waited in the queue since its time stamp.
        const uint32_t queuedMs = SDL_GetTicks() - eventTicks;
        unansweredInput = std::chrono::steady_clock::now() - std::chrono::milliseconds(queuedMs);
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

    void closeRequested() {
        if (unsavedChanges && unsavedChanges()) {
            SDL_Window* parent = nullptr;
            if (window) {
                if (window->fullscreen()) {
                    toggleFullscreen();  // the question must not hide behind the picture
                }
                parent = SDL_GetWindowFromID(window->id());
            }
            if (!confirmDiscard(parent)) {
                return;
            }
        }
        throw ProgramExit(0);
    }

    void toggleFullscreen() {
        window->toggleFullscreen();
        // In fullscreen the pointer belongs to the program; in a window it
        // stays the user's.
        SDL_SetRelativeMouseMode(window->fullscreen() ? SDL_TRUE : SDL_FALSE);
        skipNextMotion = true;
    }

    void keyDown(const SDL_KeyboardEvent& event) {
        const SDL_Keysym& key = event.keysym;
        if ((key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT) &&
            !(key.mod & KMOD_CTRL)) {
            if (window && event.repeat == 0) {
                toggleFullscreen();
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
        if (skipNextMotion) {
            // The first motion after entering the window measures from
            // where the pointer left it.
            skipNextMotion = false;
            return;
        }
        const double scale = window->picturePixelsPerUnit();
        motionX += event.xrel * scale;
        motionY += event.yrel * scale;
        const double wholeX = std::trunc(motionX);
        const double wholeY = std::trunc(motionY);
        motionX -= wholeX;
        motionY -= wholeY;
        if (wholeX != 0.0 || wholeY != 0.0) {
            moveMouseBy(static_cast<int>(wholeX), static_cast<int>(wholeY));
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
            buttons |= bit;
        } else {
            if (swallowedButtons & bit) {
                swallowedButtons &= ~bit;
                return;
            }
            buttons &= ~bit;
        }
        setMouseButtons(buttons);
        noteInput(event.timestamp);
    }

    void windowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (window && shownGeneration != kNothingShown) {
                    window->refresh();
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focusGainedAt = event.timestamp;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Buttons released elsewhere never come back as releases.
                buttons = 0;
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
                closeRequested();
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
    SDL_Quit();
}

void SdlHost::setUnsavedChangesQuery(std::function<bool()> query) {
    state_->unsavedChanges = std::move(query);
}

void SdlHost::setPresentObserver(std::function<void(const PresentedFrame&)> observer) {
    state_->presentObserver = std::move(observer);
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
    if (s.emptyPolls >= kIdlePolls && !keyWaiting()) {
        s.waitForEvents(kIdleWaitMs);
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

void SdlHost::titleChanged(const std::string& title) {
    if (state_->window) {
        SDL_SetWindowTitle(SDL_GetWindowFromID(state_->window->id()), title.c_str());
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "host/web/page_calls.h"
#include "host/web/screen_text.h"
#include "host/web/web_key_map.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/raster_surface.h"
#include "platform/vga_palette.h"

namespace {

// Empty polls in a row, with nothing drawn, after which the program is
// taken to be waiting for input; it then sleeps until the page has an event
// for it. While a button is held every poll gives the program a key, so
// then it sleeps only briefly, as on the desktop.
constexpr int kIdlePolls = 64;
constexpr int kIdleWaitMs = 1000;
constexpr int kButtonHeldWaitMs = 20;
// A program that keeps finding input (a button held down) or keeps
// drawing still gives the browser a turn this often.
constexpr double kBusySliceSeconds = 0.015;
// A click this soon after the page came to the front only brought it there.
constexpr double kFocusClickMs = 500.0;
constexpr uint64_t kNothingShown = std::numeric_limits<uint64_t>::max();

int buttonBit(int pageButton) {
    switch (pageButton) {
        case 0:
            return kMouseButtonLeft;
        case 1:
            return kMouseButtonMiddle;
        case 2:
            return kMouseButtonRight;
        default:
            return 0;
    }
}

std::array<uint32_t, 16> rgbaPalette() {
    std::array<uint32_t, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        const PaletteColour& c = kVgaPalette[i];
        // Little-endian memory order R, G, B, A, as ImageData wants.
        colours[i] = 0xFF000000u | (uint32_t{c.blue} << 16) | (uint32_t{c.green} << 8) | uint32_t{c.red};
    }
    return colours;
}

}  // namespace

struct WebHost::State {
    std::array<uint32_t, 16> palette = rgbaPalette();
    std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    uint64_t shownGeneration = kNothingShown;
    uint64_t readGeneration = kNothingShown;
    int emptyPolls = 0;
    double lastYield = 0.0;

    std::function<ScoreState()> scoreState;
    std::optional<ScoreState> shownScoreState;

    int buttons = 0;
    int swallowedButtons = 0;
    std::optional<double> focusGainedAt;
    bool skipNextMotion = false;

    void present() {
        shownGeneration = frameGeneration();
        const uint8_t* frame = frameData();
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = palette[frame[i] & 0x0F];
        }
        pageShowFrame(reinterpret_cast<const uint8_t*>(pixels.data()));
    }

    void presentIfChanged() {
        if (frameGeneration() != shownGeneration) {
            present();
        }
    }

    // The screen's text, read when the program waits on a changed frame.
    void showScreenText() {
        if (frameGeneration() == readGeneration) {
            return;
        }
        readGeneration = frameGeneration();
        std::string text;
        for (const std::string& line : screenTextLines()) {
            text += line;
            text += '\n';
        }
        pageShowScreenText(text.c_str());
    }

    void showScoreState() {
        if (!scoreState) {
            return;
        }
        ScoreState now = scoreState();
        if (now != shownScoreState) {
            pageShowScoreState(now.modified, now.fileName.c_str());
            shownScoreState = std::move(now);
        }
    }

    void keyDown(const double* numbers, const char* code, const char* key) {
        const int modifiers = static_cast<int>(numbers[0]);
        PageKeyDown press{code,
                          key,
                          (modifiers & kPageShift) != 0,
                          (modifiers & kPageControl) != 0,
                          (modifiers & kPageLeftAlt) != 0,
                          (modifiers & kPageAltGraph) != 0};
        for (const BiosKeystroke& stroke : biosKeysForPageKey(press)) {
            pushKey(stroke.character, stroke.scanCode);
        }
        focusGainedAt.reset();
    }

    void mouseMove(double dx, double dy) {
        if (skipNextMotion) {
            skipNextMotion = false;
            return;
        }
        moveMouseByFraction(dx, dy);
    }

    // A press and its release taken in one go (the program was asleep in
    // between) still reach the program: the driver holds the button for
    // one read.
    void mouseButton(int pageButton, bool down, double atMs, int& pressedNow) {
        const int bit = buttonBit(pageButton);
        if (bit == 0) {
            return;
        }
        if (down) {
            const bool focusClick = focusGainedAt && atMs - *focusGainedAt < kFocusClickMs;
            focusGainedAt.reset();
            if (focusClick) {
                swallowedButtons |= bit;
                return;
            }
            buttons |= bit;
            pressedNow |= bit;
        } else {
            if (swallowedButtons & bit) {
                swallowedButtons &= ~bit;
                return;
            }
            buttons &= ~bit;
            if (pressedNow & bit) {
                pressedNow &= ~bit;
                pressMouseButtons(buttons | bit, 1);
                return;
            }
        }
        setMouseButtons(buttons);
    }

    // Moves what the page queued into the keyboard buffer and the mouse
    // driver; true when anything came.
    bool handlePending() {
        std::array<double, kPageEventNumbers> numbers{};
        std::array<char, kPageTextBytes> code{};
        std::array<char, kPageTextBytes> key{};
        bool any = false;
        int pressedNow = 0;
        for (;;) {
            const PageEventKind kind = pageTakeEvent(numbers.data(), code.data(), key.data());
            switch (kind) {
                case PageEventKind::None:
                    return any;
                case PageEventKind::KeyDown:
                    keyDown(numbers.data(), code.data(), key.data());
                    break;
                case PageEventKind::MouseMove:
                    mouseMove(numbers[0], numbers[1]);
                    break;
                case PageEventKind::MouseButton:
                    mouseButton(static_cast<int>(numbers[0]), numbers[1] != 0.0, numbers[2], pressedNow);
                    break;
                case PageEventKind::FocusGained:
                    focusGainedAt = numbers[2];
                    break;
                case PageEventKind::FocusLost:
                    // Buttons released elsewhere never come back as releases.
                    buttons = 0;
                    swallowedButtons = 0;
                    setMouseButtons(0);
                    break;
                case PageEventKind::PointerEntered:
                    skipNextMotion = true;
                    break;
            }
            any = true;
        }
    }

    // A turn for the browser now and then, however busy the program is.
    void yieldIfDue() {
        const double now = pageNowSeconds();
        if (now - lastYield >= kBusySliceSeconds) {
            pageSleep(0);
            lastYield = pageNowSeconds();
        }
    }
};

WebHost::WebHost() : state_(std::make_unique<State>()) {}

WebHost::~WebHost() {
    if (&currentHost() == this) {
        installHost(nullptr);
    }
}

void WebHost::setScoreStateQuery(std::function<ScoreState()> query) {
    state_->scoreState = std::move(query);
}

void WebHost::inputPolled(bool found) {
    State& s = *state_;
    s.emptyPolls = found ? 0 : std::min(s.emptyPolls + 1, kIdlePolls);
    if (s.handlePending()) {
        s.emptyPolls = 0;  // input came: the program is busy again
    }
    if (frameGeneration() != s.shownGeneration) {
        s.present();
        s.emptyPolls = 0;  // it drew: the program is busy
    }
    if (s.emptyPolls >= kIdlePolls && !keyWaiting()) {
        s.showScoreState();
        s.showScreenText();
        pageWaitForEvent(mouseButtons() != 0 ? kButtonHeldWaitMs : kIdleWaitMs);
        s.lastYield = pageNowSeconds();
        return;
    }
    s.yieldIfDue();
}

double WebHost::nowSeconds() {
    return pageNowSeconds();
}

void WebHost::waitUntil(double seconds) {
    State& s = *state_;
    s.emptyPolls = 0;
    for (;;) {
        s.handlePending();
        s.presentIfChanged();
        const double remaining = seconds - nowSeconds();
        if (remaining <= 0.0) {
            return;
        }
        // The browser's timers fire late rather than early, and the sound is
        // scheduled ahead, so one sleep for the whole wait will do.
        pageSleep(static_cast<int>(std::ceil(remaining * 1000.0)));
        s.lastYield = pageNowSeconds();
    }
}

void WebHost::startTone(int frequencyHz, double startSeconds, double endSeconds) {
    state_->emptyPolls = 0;
    pageStartTone(frequencyHz, startSeconds, endSeconds);
}

double WebHost::toneLeadSeconds() {
    // The page sounds each tone a little after its time on the program
    // clock; a tone asked for within half of that still starts on time.
    return 0.5 * pageToneLeadSeconds();
}

void WebHost::cutTone(double atSeconds) {
    pageCutTone(atSeconds);
}

void WebHost::beep() {
    pageBeep();
}

void WebHost::presentFrame() {
    state_->present();
}

void WebHost::titleChanged(const std::string& title) {
    pageSetTitle(title.c_str());
}

void WebHost::textFieldShown(bool shown) {
    pageTextField(shown);
}

// Every page of the site has its own copy of the files in memory, so their
// file locks cannot meet: the browser's locks, shared by the site's pages,
// stand beside them.
bool WebHost::takeSharedLock(const std::string& name, bool exclusive) {
    return pageTakeLock(name.c_str(), exclusive);
}

void WebHost::releaseSharedLock(const std::string& name) {
    pageReleaseLock(name.c_str());
}

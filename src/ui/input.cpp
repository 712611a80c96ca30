// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "ui/ainkey.h"
#include "ui/keys.h"
#include "ui/mmouse.h"
#include "ui/mouse_clicks.h"

namespace {
void (*endRequestHandler)() = nullptr;
void (*restHandler)(bool idle) = nullptr;

// Work that must not stand between a key and its frame runs here: idle once
// a poll finds nothing, the frame answering the last key being shown by
// then (the host presents it inside the console poll).
void atRest(bool idle) {
    if (restHandler != nullptr) {
        restHandler(idle);
    }
}

// A request to end (the window closed, a signal) is answered where the
// editor waits for the user, whatever screen it shows, by the handler the
// program installed.
void answerEndRequests() {
    if (endRequestHandler != nullptr) {
        endRequestHandler();
    }
}

constexpr uint16_t kCentreX = 320;
constexpr uint16_t kCentreY = 240;
constexpr double kCellDivisor = 8.0;
constexpr double kCentreCellX = 40.0;
constexpr double kCentreCellY = 30.0;

void centrePointer() {
    uint16_t ax = 4;
    uint16_t bx = 0;
    uint16_t cx = kCentreX;
    uint16_t dx = kCentreY;
    mouseCall(ax, bx, cx, dx);
}

struct MouseReading {
    std::string motion;  // the arrow a movement stands for, or empty
    bool left = false;
    bool right = false;
};

// Starts the mouse on first use (reset and centred) and reads it; a movement
// puts the pointer back in the centre, so each one is counted once.
MouseReading readMouse() {
    MouseReading reading;
    if (!mouseStarted) {
        mouseStarted = true;
        mouseReset();
        if (mousePresent) {
            centrePointer();
        }
    }
    if (!mousePresent) {
        return reading;
    }
    int16_t y = 0;
    int16_t x = 0;
    bool middle = false;
    mouseRead(y, x, reading.left, reading.right, middle);
    // Rounded to whole cells, halves to even: a movement needs 5 pixels.
    const double cellY = std::nearbyint(y / kCellDivisor);
    const double cellX = std::nearbyint(x / kCellDivisor);
    if (cellY < kCentreCellY) {
        reading.motion = kKeyUp;
    }
    if (cellY > kCentreCellY) {
        reading.motion = kKeyDown;
    }
    if (cellX < kCentreCellX) {
        reading.motion = kKeyLeft;
    }
    if (cellX > kCentreCellX) {
        reading.motion = kKeyRight;
    }
    if (!reading.motion.empty()) {
        centrePointer();
    }
    return reading;
}

}  // namespace

void setEndRequestHandler(void (*handler)()) {
    endRequestHandler = handler;
}

void setRestHandler(void (*handler)(bool idle)) {
    restHandler = handler;
}

std::string pollInput() {
    answerEndRequests();
    std::string key = pollKey();
    if (!key.empty()) {
        atRest(false);
        return key;
    }
    const MouseReading mouse = readMouse();
    key = mouse.motion;
    // A click is one Enter or Esc, whatever the number of polls it is held
    // over; only a button held past the typematic delay repeats it.
    if (std::string click = mouseClickKey(mouse.left, mouse.right); !click.empty()) {
        key = std::move(click);
    }
    atRest(key.empty());
    return key;
}

std::string waitKeyOrClick() {
    // A button still down from the click that led here is not a new click,
    // nor does it repeat: only a press from now on counts. The mouse is read
    // before the first key poll, which is where a host hands over input.
    dropMouseClicks();
    for (bool first = true;; first = false) {
        answerEndRequests();
        if (!first) {
            std::string key = pollKey();
            if (!key.empty()) {
                return key;
            }
        }
        const MouseReading mouse = readMouse();
        if (std::string click = mouseClickKey(mouse.left, mouse.right, false); !click.empty()) {
            return click;
        }
        atRest(!first);
    }
}

std::string waitKey() {
    // No pause between polls: the host idles inside the console call.
    for (;;) {
        std::string key = pollInput();
        if (!key.empty()) {
            return key;
        }
    }
}

void flushKeys() {
    while (!pollInput().empty()) {
    }
}

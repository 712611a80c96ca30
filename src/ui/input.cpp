#include "ui/input.h"

#include <cmath>
#include <cstdint>

#include "core/close_question.h"
#include "ui/ainkey.h"
#include "ui/keys.h"
#include "ui/mmouse.h"

namespace {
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
}  // namespace

std::string pollInput() {
    // A request to end (the window closed, a signal) is answered where the
    // editor waits for the user, whatever screen it shows.
    answerEndRequests();
    std::string key = pollKey();
    if (!key.empty()) {
        return key;
    }
    if (!mouseStarted) {
        mouseStarted = true;
        mouseReset();
        if (mousePresent) {
            centrePointer();
        }
    }
    if (!mousePresent) {
        return {};
    }
    int16_t y = 0;
    int16_t x = 0;
    bool left = false;
    bool right = false;
    bool middle = false;
    mouseRead(y, x, left, right, middle);
    // Rounded to whole cells, halves to even: a movement needs 5 pixels.
    const double cellY = std::nearbyint(y / kCellDivisor);
    const double cellX = std::nearbyint(x / kCellDivisor);
    if (cellY < kCentreCellY) {
        key = kKeyUp;
    }
    if (cellY > kCentreCellY) {
        key = kKeyDown;
    }
    if (cellX < kCentreCellX) {
        key = kKeyLeft;
    }
    if (cellX > kCentreCellX) {
        key = kKeyRight;
    }
    if (!key.empty()) {
        centrePointer();
    }
    if (left) {
        key = kKeyEnter;
    }
    if (right) {
        key = kKeyEsc;
    }
    return key;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mouse_clicks.h"

#include <cstdint>

#include "platform/software_interrupt.h"
#include "ui/keys.h"
#include "ui/mmouse.h"

namespace {

// The AT keyboard's typematic defaults: a key held down repeats after half
// a second, 10.9 times a second; a button held is timed the same way, on
// the timer's ticks of 1/18.2 second.
constexpr double kTicksPerSecond = 18.2;
constexpr double kRepeatDelayTicks = 0.5 * kTicksPerSecond;
constexpr double kRepeatEveryTicks = kTicksPerSecond / 10.9;

struct Button {
    int pending = 0;  // presses not yet given as keys
    bool held = false;
    double nextRepeat = 0.0;  // timer ticks
};
Button left;
Button right;

double timerTicks() {
    Registers r;
    r.ax = 0x0000;
    softwareInterrupt(0x1A, r);
    return static_cast<double>((static_cast<uint32_t>(r.cx) << 16) | r.dx);
}

// Driver function 5: the presses of a button since it was last asked.
int pressesOf(uint16_t button) {
    uint16_t ax = 5;
    uint16_t bx = button;
    uint16_t cx = 0;
    uint16_t dx = 0;
    mouseCall(ax, bx, cx, dx);
    return bx;
}

// Whether this button gives its key in this poll.
bool gives(Button& b, bool down, int presses, bool repeats, double now) {
    b.pending += presses;
    if (b.pending > 0) {
        --b.pending;
        b.held = true;
        b.nextRepeat = now + kRepeatDelayTicks;
        return true;
    }
    if (!down) {
        b.held = false;
        return false;
    }
    if (b.held && repeats && now >= b.nextRepeat) {
        b.nextRepeat += kRepeatEveryTicks;
        return true;
    }
    return false;
}

}  // namespace

std::string mouseClickKey(bool leftDown, bool rightDown, bool repeats) {
    if (!mousePresent) {
        return {};
    }
    const int leftPresses = pressesOf(0);
    const int rightPresses = pressesOf(1);
    if (!leftDown && !rightDown && leftPresses + rightPresses + left.pending + right.pending == 0) {
        // Nothing pressed or held, as in almost every poll: no time to take.
        left.held = false;
        right.held = false;
        return {};
    }
    const double now = timerTicks();
    const bool enter = gives(left, leftDown, leftPresses, repeats, now);
    const bool esc = gives(right, rightDown, rightPresses, repeats, now);
    if (esc) {
        return kKeyEsc;
    }
    return enter ? kKeyEnter : std::string();
}

void dropMouseClicks() {
    if (!mousePresent) {
        return;
    }
    pressesOf(0);
    pressesOf(1);
    left.pending = 0;
    right.pending = 0;
}

void resetMouseClicks() {
    left = Button{};
    right = Button{};
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Unit MMOUSE.
#include "ui/mmouse.h"

#include "platform/real_mode_memory.h"
#include "platform/registers.h"
#include "platform/software_interrupt.h"
#include "ui/mouse_clicks.h"

bool mouseChecked = false;
bool mousePresent = false;
bool mouseStarted = false;

namespace {
constexpr int kMouseInterrupt = 0x33;
constexpr uint16_t kMouseVectorOffset = 0x00CC;  // 4 * 33h
constexpr uint8_t kInterruptReturn = 0xCF;       // IRET: a vector to nowhere

// Calling int 33h through an empty vector would crash a real machine, so the
// vector is looked at before the first call.
bool vectorLeadsNowhere() {
    const uint16_t offset = peekWord(0x0000, kMouseVectorOffset);
    const uint16_t segment = peekWord(0x0000, static_cast<uint16_t>(kMouseVectorOffset + 2));
    if (segment == 0 && offset == 0) {
        return true;
    }
    return peekByte(segment, offset) == kInterruptReturn;
}
}  // namespace

void mouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
    const bool checkedBefore = mouseChecked;
    if (!mouseChecked && vectorLeadsNowhere()) {
        mousePresent = false;
        mouseChecked = true;
    }
    if (mouseChecked && !mousePresent) {
        return;
    }
    Registers registers;
    registers.ax = ax;
    registers.bx = bx;
    registers.cx = cx;
    registers.dx = dx;
    softwareInterrupt(kMouseInterrupt, registers);
    ax = registers.ax;
    bx = registers.bx;
    cx = registers.cx;
    dx = registers.dx;
    if (!checkedBefore) {
        // The first call is the reset, which answers FFFFh when installed.
        mousePresent = ax != 0;
        mouseChecked = true;
    }
}

void mouseReset() {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    mouseCall(ax, bx, cx, dx);
}

void mouseRead(int16_t& y, int16_t& x, bool& left, bool& right, bool& middle) {
    uint16_t ax = 3;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    mouseCall(ax, bx, cx, dx);
    x = static_cast<int16_t>(cx);
    y = static_cast<int16_t>(dx);
    left = (bx & 1) != 0;
    right = (bx & 2) != 0;
    middle = (bx & 4) != 0;
}

void resetMouseState() {
    mouseChecked = false;
    mousePresent = false;
    mouseStarted = false;
    resetMouseClicks();
}

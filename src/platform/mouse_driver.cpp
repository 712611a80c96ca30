// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mouse_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/raster_surface.h"
#include "platform/real_mode_memory.h"
#include "platform/software_interrupt.h"

namespace {

// Holds the state of one emulated mouse and serves it from two sides: host functions move the
// pointer and change the buttons, and mouseInterrupt hands the result to the program in registers.
// Every change of position ends inside the screen, by clamping or by centring. Button changes that
// can add a press call countPresses first, because it compares the new buttons with the old
// buttonsHeld.
bool installed = true;
bool hardwareFound = true;
int pointerX = kScreenWidth / 2;
int pointerY = kScreenHeight / 2;
int buttonsHeld = 0;
// Buttons pressed since the last function 3 read, kept even after their release. Function 3 clears
// it; mouseButtons and function 5 only look.
int pressedSinceRead = 0;
// Function 3 reads left before the held buttons are let go; 0 means no such countdown is running.
int readsUntilRelease = 0;
// Presses of each button (left, right, middle) since function 5 last asked,
// and where the pointer was at the last one.
int pressCount[3] = {};
int lastPressX[3] = {};
int lastPressY[3] = {};
double fractionX = 0.0;  // picture pixels not yet passed on
double fractionY = 0.0;

void clampPointer() {
    pointerX = std::clamp(pointerX, 0, kScreenWidth - 1);
    pointerY = std::clamp(pointerY, 0, kScreenHeight - 1);
}

// Counts a press of every button that goes down now.
void countPresses(int nowHeld) {
    // The bits that are down now and were not before: with 1 held and 3 now, 2 remains and only
    // the right button counts. A repeated press of a held button adds nothing.
    const int pressed = nowHeld & ~buttonsHeld;
    for (int i = 0; i < 3; ++i) {
        if (pressed & (1 << i)) {
            ++pressCount[i];
            lastPressX[i] = pointerX;
            lastPressY[i] = pointerY;
        }
    }
}

}  // namespace

void setMouseInstalled(bool on) {
    installed = on;
    setMouseVector(on);
}

bool mouseInstalled() {
    return installed;
}

void setMouseHardwareFound(bool found) {
    hardwareFound = found;
}

void moveMouseBy(int dx, int dy) {
    pointerX += dx;
    pointerY += dy;
    clampPointer();
}

bool moveMouseByFraction(double dx, double dy) {
    fractionX += dx;
    fractionY += dy;
    // Truncating towards zero leaves a remainder with the sign of the motion, so both directions
    // behave alike. Two motions of 0.6 make 1.2: the pointer moves by 1 and 0.2 is kept.
    const double wholeX = std::trunc(fractionX);
    const double wholeY = std::trunc(fractionY);
    fractionX -= wholeX;
    fractionY -= wholeY;
    if (wholeX == 0.0 && wholeY == 0.0)
        return false;
    moveMouseBy(static_cast<int>(wholeX), static_cast<int>(wholeY));
    return true;
}

void setMouseButtons(int buttons) {
    countPresses(buttons);
    buttonsHeld = buttons;
    // The given state replaces everything, so a click not yet read and a running countdown are
    // both dropped.
    pressedSinceRead = 0;
    readsUntilRelease = 0;
}

void mouseButtonDown(int button) {
    countPresses(buttonsHeld | button);
    buttonsHeld |= button;
    pressedSinceRead |= button;
}

void mouseButtonUp(int button) {
    // pressedSinceRead is left alone, which is how a quick click lasts until the next read.
    buttonsHeld &= ~button;
}

void pressMouseButtons(int buttons, int releaseAfterReads) {
    countPresses(buttons);
    buttonsHeld = buttons;
    readsUntilRelease = releaseAfterReads;
}

int mouseButtons() {
    return buttonsHeld | pressedSinceRead;
}
int mousePointerX() {
    return pointerX;
}
int mousePointerY() {
    return pointerY;
}

void resetMouseDriver() {
    pointerX = kScreenWidth / 2;
    pointerY = kScreenHeight / 2;
    fractionX = 0.0;
    fractionY = 0.0;
    buttonsHeld = 0;
    pressedSinceRead = 0;
    readsUntilRelease = 0;
    for (int i = 0; i < 3; ++i) {
        pressCount[i] = 0;
        lastPressX[i] = 0;
        lastPressY[i] = 0;
    }
}

// int 33h: 0 reset, 3 position and buttons, 4 move the pointer, 5 the
// presses of one button.
void mouseInterrupt(SegmentRegisters& r) {
    switch (r.ax) {
        case 0x0000:
            resetMouseDriver();
            // hardwareFound is not touched by the reset, so a missing mouse stays missing.
            r.ax = hardwareFound ? 0xFFFF : 0x0000;
            r.bx = hardwareFound ? 2 : 0;  // two buttons
            break;
        case 0x0003:
            r.bx = static_cast<uint16_t>(buttonsHeld | pressedSinceRead);
            pressedSinceRead = 0;
            r.cx = static_cast<uint16_t>(pointerX);
            r.dx = static_cast<uint16_t>(pointerY);
            // The registers are filled before the countdown, so the read that ends it still
            // reports the buttons. After pressMouseButtons(1, 1) one read sees the button down and
            // the next sees it up.
            if (readsUntilRelease > 0 && --readsUntilRelease == 0) {
                buttonsHeld = 0;
            }
            break;
        case 0x0004:
            // Read as signed, 0xFFFF is -1 and clamps to the left edge, not the right.
            pointerX = static_cast<int16_t>(r.cx);
            pointerY = static_cast<int16_t>(r.dx);
            clampPointer();
            break;
        case 0x0005: {
            // BX the button (0 left, 1 right, 2 middle): AX the buttons held,
            // BX its presses since the last asking, CX, DX where the last was.
            const int button = r.bx;
            r.ax = static_cast<uint16_t>(buttonsHeld | pressedSinceRead);
            if (button < 0 || button > 2) {
                r.bx = 0;
                break;
            }
            // The cap keeps the count positive for a program that reads BX as a signed 16-bit
            // number.
            r.bx = static_cast<uint16_t>(std::min(pressCount[button], 0x7FFF));
            r.cx = static_cast<uint16_t>(lastPressX[button]);
            r.dx = static_cast<uint16_t>(lastPressY[button]);
            pressCount[button] = 0;
            break;
        }
        default:
            break;
    }
}

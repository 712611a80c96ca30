#include "platform/mouse_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/raster_surface.h"
#include "platform/real_mode_memory.h"
#include "platform/software_interrupt.h"

namespace {

bool installed = true;
bool hardwareFound = true;
int pointerX = kScreenWidth / 2;
int pointerY = kScreenHeight / 2;
int buttonsHeld = 0;
int pressedSinceRead = 0;
int readsUntilRelease = 0;
double fractionX = 0.0;  // picture pixels not yet passed on
double fractionY = 0.0;

void clampPointer() {
    pointerX = std::clamp(pointerX, 0, kScreenWidth - 1);
    pointerY = std::clamp(pointerY, 0, kScreenHeight - 1);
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
    buttonsHeld = buttons;
    pressedSinceRead = 0;
    readsUntilRelease = 0;
}

void mouseButtonDown(int button) {
    buttonsHeld |= button;
    pressedSinceRead |= button;
}

void mouseButtonUp(int button) {
    buttonsHeld &= ~button;
}

void pressMouseButtons(int buttons, int releaseAfterReads) {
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
}

// int 33h: 0 reset, 3 position and buttons, 4 move the pointer.
void mouseInterrupt(SegmentRegisters& r) {
    switch (r.ax) {
        case 0x0000:
            resetMouseDriver();
            r.ax = hardwareFound ? 0xFFFF : 0x0000;
            r.bx = hardwareFound ? 2 : 0;  // two buttons
            break;
        case 0x0003:
            r.bx = static_cast<uint16_t>(buttonsHeld | pressedSinceRead);
            pressedSinceRead = 0;
            r.cx = static_cast<uint16_t>(pointerX);
            r.dx = static_cast<uint16_t>(pointerY);
            if (readsUntilRelease > 0 && --readsUntilRelease == 0) {
                buttonsHeld = 0;
            }
            break;
        case 0x0004:
            pointerX = static_cast<int16_t>(r.cx);
            pointerY = static_cast<int16_t>(r.dx);
            clampPointer();
            break;
        default:
            break;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/adsksize.h"

#include "platform/ascii_case.h"
#include "platform/registers.h"
#include "platform/software_interrupt.h"

namespace {

constexpr int kVerifyTries = 3;

int driveNumber(const std::string& path) {
    if (path.find(':') == 1) {
        const char letter = upperAscii(path[0]);
        if (letter < 'A' || letter > 'Z') {
            return 0;
        }
        return letter - 'A' + 1;
    }
    Registers r;
    r.ax = 0x1900;
    softwareInterrupt(0x21, r);
    return r.al() + 1;
}

// An empty floppy drive would raise DOS's critical-error prompt; the BIOS
// verify finds out quietly first.
bool floppyHasDisk(int drive) {
    Registers r;
    r.ax = 0x0000;
    r.dx = 0x0000;
    softwareInterrupt(0x13, r);
    for (int attempt = 0; attempt < kVerifyTries; ++attempt) {
        r = Registers{};
        r.ax = 0x0401;
        r.cx = 0x0001;
        r.dx = static_cast<uint16_t>(drive - 1);
        softwareInterrupt(0x13, r);
        if (r.ah() == 0) {
            break;
        }
    }
    return !r.carry();
}

}  // namespace

int32_t driveCapacity(const std::string& path) {
    const int drive = driveNumber(path);
    if (drive == 0) {
        return 0;
    }
    if ((drive == 1 || drive == 2) && !floppyHasDisk(drive)) {
        return 0;
    }
    Registers r;
    r.ax = 0x3600;
    r.setDl(static_cast<uint8_t>(drive));
    softwareInterrupt(0x21, r);
    if (r.ax == 0xFFFF) {
        return 0;
    }
    // Kept in 32 bits as the program always did; DOS reports at most 2 GB.
    return static_cast<int32_t>(static_cast<uint32_t>(r.ax) * r.cx * r.dx);
}

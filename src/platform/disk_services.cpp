// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/software_interrupt.h"

// BIOS disk services (int 13h). The two floppy drives exist but never hold a
// disk, so anything that reads them fails the way an empty drive does: a
// time-out status with the carry set. Nothing is ever asked of the user. The
// first hard disk (80h) answers, so a caller probing it finds a working drive.

namespace {

constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusBadCommand = 0x01;
constexpr uint8_t kStatusTimeOut = 0x80;  // drive not ready: no disk in it
constexpr uint8_t kFirstHardDisk = 0x80;

bool isFloppy(uint8_t drive) {
    return drive == 0x00 || drive == 0x01;
}

void finish(SegmentRegisters& r, uint8_t status) {
    r.setAh(status);
    r.setCarry(status != kStatusOk);
}

// AH=00h: resetting the controller works even with the drives empty.
void resetDiskSystem(SegmentRegisters& r) {
    if (isFloppy(r.dl()) || r.dl() == kFirstHardDisk) {
        finish(r, kStatusOk);
    } else {
        finish(r, kStatusBadCommand);
    }
}

// AH=04h: AL sectors from CH/CL (cylinder, sector), DH head, DL drive.
void verifySectors(SegmentRegisters& r) {
    if (isFloppy(r.dl())) {
        r.setAl(0);  // no sector verified
        finish(r, kStatusTimeOut);
    } else if (r.dl() == kFirstHardDisk) {
        finish(r, kStatusOk);  // AL keeps the count asked for
    } else {
        r.setAl(0);
        finish(r, kStatusBadCommand);
    }
}

}  // namespace

void diskInterrupt(SegmentRegisters& r) {
    switch (r.ah()) {
        case 0x00:
            resetDiskSystem(r);
            break;
        case 0x04:
            verifySectors(r);
            break;
        default:
            finish(r, kStatusBadCommand);
            break;
    }
}

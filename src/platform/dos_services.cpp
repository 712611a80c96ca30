// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_services.h"

#include "platform/host.h"
#include "platform/keyboard_buffer.h"
#include "platform/software_interrupt.h"
#include "platform/speaker.h"
#include "platform/window_title.h"

namespace {

// The scan code of an extended key, returned by the call after the one that
// gave AL = 0.
int pendingScanCode = -1;

}  // namespace

void resetDosConsole() {
    pendingScanCode = -1;
}

// AH=06h: DL=FFh reads a character without waiting (zero flag set when none
// is waiting); any other DL is written to the console, BEL sounding the beep.
void dosConsoleIo(SegmentRegisters& r) {
    if (r.dl() != 0xFF) {
        if (r.dl() == 0x07) {
            speakerBeep();
        }
        r.setAl(r.dl());
        return;
    }
    if (pendingScanCode >= 0) {
        r.setAl(static_cast<uint8_t>(pendingScanCode));
        pendingScanCode = -1;
        r.setZero(false);
        currentHost().inputPolled(true);
        return;
    }
    // The host gets its turn at every poll: it fills the buffer, presents
    // the frame, and idles when polls keep finding nothing.
    pollWindowTitle();
    currentHost().inputPolled(keyWaiting());
    uint8_t character = 0;
    uint8_t scanCode = 0;
    if (!popKey(character, scanCode)) {
        r.setAl(0);
        r.setZero(true);
        return;
    }
    if (character == 0) {
        pendingScanCode = scanCode;
    }
    r.setAl(character);
    r.setZero(false);
}

void dosInterrupt(SegmentRegisters& r) {
    switch (r.ah()) {
        case 0x06:
            dosConsoleIo(r);
            break;
        case 0x19:
            dosCurrentDrive(r);
            break;
        case 0x1A:
            dosSetTransferArea(r);
            break;
        case 0x36:
            dosDriveSpace(r);
            break;
        case 0x4E:
            dosFindFirst(r);
            break;
        case 0x4F:
            dosFindNext(r);
            break;
        default:
            r.ax = 0x0001;  // invalid function
            r.setCarry(true);
            break;
    }
}

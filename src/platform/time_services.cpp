// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/host.h"
#include "platform/software_interrupt.h"
#include "platform/speaker.h"

// BIOS time of day (int 1Ah). The timer ticks 18.2 times a second from the
// moment the machine was switched on, on the clock the speaker runs by, so
// the program can time what the user does (how long a button is held).

namespace {

// AH=00h: CX:DX the ticks counted, AL whether midnight has passed since the
// last read (never: the count starts at power-on and runs for years).
void readTickCount(SegmentRegisters& r) {
    const double seconds = std::max(0.0, currentHost().nowSeconds());
    const auto ticks = static_cast<uint32_t>(std::floor(seconds * kClockTicksPerSecond));
    r.cx = static_cast<uint16_t>(ticks >> 16);
    r.dx = static_cast<uint16_t>(ticks & 0xFFFF);
    r.setAl(0);
}

}  // namespace

void timeInterrupt(SegmentRegisters& registers) {
    switch (registers.ah()) {
        case 0x00:
            readTickCount(registers);
            break;
        default:
            break;
    }
}

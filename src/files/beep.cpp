// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/beep.h"

#include "platform/registers.h"
#include "platform/software_interrupt.h"

// DOS function 06h, chosen in AH, writes the character in DL.
void soundBeep() {
    Registers r;
    r.ax = 0x0600;
    r.dx = 0x0007;
    softwareInterrupt(0x21, r);
}

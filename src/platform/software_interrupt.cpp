// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/software_interrupt.h"

#include "platform/real_mode_memory.h"

void softwareInterrupt(int number, SegmentRegisters& registers) {
    switch (number) {
        case 0x10:
            videoInterrupt(registers);
            break;
        case 0x13:
            diskInterrupt(registers);
            break;
        case 0x1A:
            timeInterrupt(registers);
            break;
        case 0x21:
            dosInterrupt(registers);
            break;
        case 0x33:
            // Without a driver the vector is empty and nothing answers.
            if (peekWord(0, 0x00CC) != 0 || peekWord(0, 0x00CE) != 0) {
                mouseInterrupt(registers);
            }
            break;
        default:
            break;  // no handler: the registers come back as they went
    }
}

void softwareInterrupt(int number, Registers& registers) {
    SegmentRegisters full;
    static_cast<Registers&>(full) = registers;
    full.ds = kDataSegment;
    full.es = kDataSegment;
    softwareInterrupt(number, full);
    registers = static_cast<Registers&>(full);
}

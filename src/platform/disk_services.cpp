#include "platform/software_interrupt.h"

// Placeholder until the floppy drives land: every call fails.
void diskInterrupt(SegmentRegisters& r) {
    r.setAh(0x80);
    r.setCarry(true);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raising a numbered software interrupt: the program's only way into the
// emulated BIOS, DOS and mouse driver.

#include "platform/registers.h"

// First form: DS and ES are the program's data segment.
void softwareInterrupt(int number, Registers& registers);
// Second form: DS and ES travel in the record.
void softwareInterrupt(int number, SegmentRegisters& registers);

// One handler per interrupt, each a switch on AH (or AX).
void videoInterrupt(SegmentRegisters& registers);  // int 10h
void diskInterrupt(SegmentRegisters& registers);   // int 13h
void timeInterrupt(SegmentRegisters& registers);   // int 1Ah
void dosInterrupt(SegmentRegisters& registers);    // int 21h
void mouseInterrupt(SegmentRegisters& registers);  // int 33h

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The DOS services behind int 21h, one function per service. The console
// ones live with the keyboard; the drive and directory-search ones beside
// the host file system.

#include "platform/registers.h"

void dosConsoleIo(SegmentRegisters& r);        // AH=06h
void dosCurrentDrive(SegmentRegisters& r);     // AH=19h
void dosSetTransferArea(SegmentRegisters& r);  // AH=1Ah
void dosDriveSpace(SegmentRegisters& r);       // AH=36h
void dosFindFirst(SegmentRegisters& r);        // AH=4Eh
void dosFindNext(SegmentRegisters& r);         // AH=4Fh
// Back to the power-on state: no transfer area, no search under way, no
// half-read extended key.
void resetDosSearch();
void resetDosConsole();

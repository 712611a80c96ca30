#include "platform/dos_services.h"

// Placeholder until the host file system services land: drive C only, no
// entries anywhere.
void dosCurrentDrive(SegmentRegisters& r) { r.setAl(2); }
void dosSetTransferArea(SegmentRegisters&) {}
void dosDriveSpace(SegmentRegisters& r) { r.ax = 0xFFFF; }
void dosFindFirst(SegmentRegisters& r) { r.ax = 0x0012; r.setCarry(true); }
void dosFindNext(SegmentRegisters& r) { r.ax = 0x0012; r.setCarry(true); }
void resetDosSearch() {}

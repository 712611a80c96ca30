// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/rout45e.h"

#include "files/adsksize.h"
#include "platform/real_mode_memory.h"
#include "platform/registers.h"
#include "platform/software_interrupt.h"

// Searches a directory through DOS interrupt 21h, with a find record and a pattern buffer kept in
// the emulated data segment. A pattern starts a search with find first; an empty pattern goes on
// with find next, which works from what the last search left in the record. The mask is kept
// between calls because the acceptance test needs it on continuing calls too.
uint16_t searchMask = 0;

namespace {

// A DOS path with its ending zero fits in 128 bytes.
constexpr uint16_t kPatternBytes = 128;
constexpr uint16_t kNameOffset = 0x1E;
constexpr uint16_t kAttributeOffset = 0x15;
constexpr size_t kMaxNameLength = 12;

bool reserved = false;
uint16_t recordOffset = 0;
uint16_t patternOffset = 0;

// The reservation ends with a reset of the memory, which starts reserving
// from the beginning again: a next free offset below our buffers' end tells.
void reserveBuffers() {
    if (!reserved || reserveData(0) < patternOffset + kPatternBytes) {
        recordOffset = reserveData(kFindRecordBytes);
        patternOffset = reserveData(kPatternBytes);
        reserved = true;
    }
}

}  // namespace

uint16_t findRecord() {
    reserveBuffers();
    return recordOffset;
}

void resetDirectorySearch() {
    reserved = false;
    searchMask = 0;
}

std::string findEntry(const std::string& pattern, uint16_t mask, std::vector<uint8_t>& recordCopy) {
    recordCopy.clear();
    reserveBuffers();
    if (!pattern.empty()) {
        for (uint16_t i = 0; i < kFindRecordBytes; ++i) {
            pokeByte(kDataSegment, static_cast<uint16_t>(recordOffset + i), 0);
        }
        // Returning here leaves searchMask as the previous search set it.
        if (driveCapacity(pattern) == 0) {
            return {};
        }
    }

    SegmentRegisters r;
    // Function 1Ah points DOS's transfer area at the record, on continuing calls as well, since
    // find next reads its state there.
    r.ax = 0x1A00;
    r.ds = kDataSegment;
    r.dx = recordOffset;
    softwareInterrupt(0x21, r);

    r = SegmentRegisters{};
    r.ds = kDataSegment;
    if (!pattern.empty()) {
        searchMask = mask;
        // One byte of the 128 is left for the ending zero.
        pokeString(kDataSegment, patternOffset, pattern.substr(0, kPatternBytes - 1));
        r.ax = 0x4E00;
        r.cx = mask;
        r.dx = patternOffset;
    } else {
        r.ax = 0x4F00;
    }

    while (true) {
        softwareInterrupt(0x21, r);
        // End of listing and failure look alike to the caller: an empty name and an empty
        // recordCopy.
        if (r.ax != 0) {
            return {};
        }
        const uint8_t attribute = peekByte(kDataSegment, static_cast<uint16_t>(recordOffset + kAttributeOffset));
        const std::string name =
            peekString(kDataSegment, static_cast<uint16_t>(recordOffset + kNameOffset), kMaxNameLength);
        // An attribute of 0 counts as a plain file, 0x20. Mask 0x10 accepts a directory (0x10) but
        // rejects a plain file; mask 0 accepts exactly 0x20, so a read-only 0x21 is passed over.
        const uint16_t a = attribute == 0 ? 0x20 : attribute;
        const bool accepted =
            (name.empty() || name[0] != '.') && ((a & searchMask) != 0 || (searchMask == 0 && a == 0x20));
        if (accepted) {
            recordCopy.resize(kFindRecordBytes);
            for (uint16_t i = 0; i < kFindRecordBytes; ++i) {
                recordCopy[i] = peekByte(kDataSegment, static_cast<uint16_t>(recordOffset + i));
            }
            return name;
        }
        r = SegmentRegisters{};
        r.ds = kDataSegment;
        r.ax = 0x4F00;
    }
}

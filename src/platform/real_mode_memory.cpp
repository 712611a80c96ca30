// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real_mode_memory.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps a real-mode address space in one zero-filled byte array, created on first use. Peeks and
// pokes of words, double words and strings are built from the byte accessors, which find their
// index through linearAddress. resetMemory clears the array and the reservation counter together,
// so offsets from earlier reserveData calls no longer hold after it.
std::vector<uint8_t>& image() {
    static std::vector<uint8_t> bytes(kMemoryBytes, 0);
    return bytes;
}

uint16_t nextDataOffset = 0;

}  // namespace

// The mask works because kMemoryBytes is a power of two, and it keeps the index inside the array:
// FFFF:0010 gives 0x100000, which becomes 0.
uint32_t linearAddress(uint16_t segment, uint16_t offset) {
    // Addresses past 1 MiB wrap, as on an 8086.
    return ((static_cast<uint32_t>(segment) << 4) + offset) & (kMemoryBytes - 1);
}

void resetMemory(bool mouseInstalled) {
    std::fill(image().begin(), image().end(), uint8_t{0});
    nextDataOffset = 0;
    // Must follow the fill, which would wipe the vector.
    setMouseVector(mouseInstalled);
}

void setMouseVector(bool mouseInstalled) {
    if (mouseInstalled) {
        // The driver's entry point: anything but a bare IRET (CFh) says a
        // driver is there.
        pokeByte(kMouseDriverSegment, kMouseDriverOffset, 0xEB);
        // A vector takes four bytes, offset word first, so int 33h sits at 0x33 * 4 = 0xCC.
        pokeWord(0x0000, 0x00CC, kMouseDriverOffset);
        pokeWord(0x0000, 0x00CE, kMouseDriverSegment);
    } else {
        pokeWord(0x0000, 0x00CC, 0);
        pokeWord(0x0000, 0x00CE, 0);
    }
}

uint8_t peekByte(uint16_t segment, uint16_t offset) {
    return image()[linearAddress(segment, offset)];
}

void pokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    image()[linearAddress(segment, offset)] = value;
}

uint16_t peekWord(uint16_t segment, uint16_t offset) {
    // Low byte first. The cast wraps the offset within the segment, so a word at FFFF takes its
    // high byte from offset 0.
    return static_cast<uint16_t>(peekByte(segment, offset) |
                                 (peekByte(segment, static_cast<uint16_t>(offset + 1)) << 8));
}

void pokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    pokeByte(segment, offset, static_cast<uint8_t>(value & 0xFF));
    pokeByte(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

uint32_t peekDoubleWord(uint16_t segment, uint16_t offset) {
    return peekWord(segment, offset) |
           (static_cast<uint32_t>(peekWord(segment, static_cast<uint16_t>(offset + 2))) << 16);
}

void pokeDoubleWord(uint16_t segment, uint16_t offset, uint32_t value) {
    pokeWord(segment, offset, static_cast<uint16_t>(value & 0xFFFF));
    pokeWord(segment, static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(value >> 16));
}

std::string peekString(uint16_t segment, uint16_t offset, size_t maxLength) {
    std::string text;
    for (size_t i = 0; i < maxLength; ++i) {
        const uint8_t byte = peekByte(segment, static_cast<uint16_t>(offset + i));
        if (byte == 0) {
            break;
        }
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

void pokeString(uint16_t segment, uint16_t offset, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        pokeByte(segment, static_cast<uint16_t>(offset + i), static_cast<uint8_t>(text[i]));
    }
    // The terminator makes the write one byte longer than the text, so a reservation must count
    // it.
    pokeByte(segment, static_cast<uint16_t>(offset + text.size()), 0);
}

uint16_t reserveData(uint16_t bytes) {
    // After a reset, reserving 10 and then 4 bytes returns 0 and 10.
    const uint16_t offset = nextDataOffset;
    nextDataOffset = static_cast<uint16_t>(nextDataOffset + bytes);
    return offset;
}

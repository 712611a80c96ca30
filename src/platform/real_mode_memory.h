// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 1 MiB real-mode memory image: the interrupt vector table, the driver
// stubs it points at, and the program's data segment for buffers and strings
// passed by address.

#include <cstdint>
#include <string>

inline constexpr uint32_t kMemoryBytes = 1u << 20;
// Where the program keeps data it passes to DOS by address (DS for calls
// made through the first form of softwareInterrupt).
inline constexpr uint16_t kDataSegment = 0x1000;
// Where the mouse driver's entry point sits when a mouse is installed.
inline constexpr uint16_t kMouseDriverSegment = 0xC800;
inline constexpr uint16_t kMouseDriverOffset = 0x0010;

// Clears the image and lays out the vector table: the int 33h vector at
// 0000:00CC points at the driver stub when a mouse is installed, else it is
// 0000:0000.
void resetMemory(bool mouseInstalled);
// Points the int 33h vector at the driver stub, or empties it.
void setMouseVector(bool mouseInstalled);

uint32_t linearAddress(uint16_t segment, uint16_t offset);
uint8_t peekByte(uint16_t segment, uint16_t offset);
void pokeByte(uint16_t segment, uint16_t offset, uint8_t value);
uint16_t peekWord(uint16_t segment, uint16_t offset);
void pokeWord(uint16_t segment, uint16_t offset, uint16_t value);
uint32_t peekDoubleWord(uint16_t segment, uint16_t offset);
void pokeDoubleWord(uint16_t segment, uint16_t offset, uint32_t value);

// Reads a string ended by a zero byte (at most maxLength bytes).
std::string peekString(uint16_t segment, uint16_t offset, size_t maxLength);
// Writes the bytes of text followed by a zero byte.
void pokeString(uint16_t segment, uint16_t offset, const std::string& text);

// Reserves bytes in the data segment; the reservation lasts until the next
// resetMemory. Returns the offset within kDataSegment.
uint16_t reserveData(uint16_t bytes);

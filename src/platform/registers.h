// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processor registers that a software interrupt takes and gives back.

#include <cstdint>

inline constexpr uint16_t kCarryFlag = 0x0001;
inline constexpr uint16_t kZeroFlag = 0x0040;

struct Registers {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t bp = 0;
    uint16_t si = 0;
    uint16_t di = 0;
    uint16_t flags = 0;

    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }
    uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(bx & 0xFF); }
    uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
    uint8_t cl() const { return static_cast<uint8_t>(cx & 0xFF); }
    uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
    uint8_t dl() const { return static_cast<uint8_t>(dx & 0xFF); }
    void setAh(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
    void setAl(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
    void setDl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }
    bool carry() const { return (flags & kCarryFlag) != 0; }
    bool zero() const { return (flags & kZeroFlag) != 0; }
    void setCarry(bool on) { flags = static_cast<uint16_t>(on ? (flags | kCarryFlag) : (flags & ~kCarryFlag)); }
    void setZero(bool on) { flags = static_cast<uint16_t>(on ? (flags | kZeroFlag) : (flags & ~kZeroFlag)); }
};

// The second form of the call also passes the segment registers, for services
// that take an address in DS:DX.
struct SegmentRegisters : Registers {
    uint16_t ds = 0;
    uint16_t es = 0;
};

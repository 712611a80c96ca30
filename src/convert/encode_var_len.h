// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MIDI variable-length quantities from a real number of ticks.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

// The quantity as bytes, seven bits each, most significant first, the top bit
// set in all but the last. A fractional value is written as the odd whole
// number of its pair (11.25 -> 11, 12.5 -> 13), so the two halves of a
// shortened note add up to its even length. Throws std::invalid_argument for
// a negative, infinite or NaN value.
std::string encodeVarLen(double value);
// The same bytes appended to out, for building a file without a string per
// quantity.
void appendVarLen(std::string& out, double value);

// The most bytes putVarLenOfEighths writes: the whole number of any int64_t
// count of eighths has at most 60 bits, nine groups of seven.
constexpr std::size_t kVarLenOfEighthsBytes = 9;

// The parts of putVarLenOfEighths that no melody reaches.
[[noreturn]] void refuseNegativeEighths();
char* putLongQuantity(char* at, uint64_t whole);  // any whole number, seven bits a byte

// The bytes encodeVarLen gives for eighths / 8 ticks, written at `at`, which
// has room for kVarLenOfEighthsBytes (bytes after the quantity may be written
// over); returns the end of the quantity. Throws std::invalid_argument for a
// negative count. Inline: the converter writes two for every note.
inline char* putVarLenOfEighths(char* at, int64_t eighths) {
    if (eighths < 0)
        refuseNegativeEighths();
    // A whole number of ticks is itself; a fraction makes the odd number of
    // its pair, which is the whole part with its lowest bit set.
    const uint64_t whole = static_cast<uint64_t>(eighths >> 3) | ((eighths & 7) != 0 ? 1 : 0);
    if (whole >= (uint64_t{1} << 28))
        return putLongQuantity(at, whole);
    // Up to four groups, put in order without a branch on how many there
    // are: the deltas of a melody change length from note to note.
    const auto value = static_cast<uint32_t>(whole);
    // From the count of bits, which the compiler cannot turn back into
    // branches on the value as it does with comparisons.
    const auto groups = static_cast<int>((std::bit_width(value | 1u) + 6) / 7);
    // Group k (counted from the lowest) in byte k, the top bit set in all
    // groups above the lowest.
    uint32_t spread =
        (value & 0x7F) | ((value << 1) & 0x7F00) | ((value << 2) & 0x7F0000) | ((value << 3) & 0x7F000000);
    spread |= 0x80808000u & static_cast<uint32_t>((uint64_t{1} << (8 * groups)) - 1);
    // Most significant group first: group k goes to byte groups - 1 - k.
    const uint32_t ordered = __builtin_bswap32(spread) >> (8 * (4 - groups));
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<char>((ordered >> (8 * k)) & 0xFF);
    return at + groups;
}

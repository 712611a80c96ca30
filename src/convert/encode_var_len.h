#pragma once
// MIDI variable-length quantities from a real number of ticks.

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

// The bytes encodeVarLen gives for eighths / 8 ticks, written at `at`, which
// has room for kVarLenOfEighthsBytes (bytes after the quantity may be written
// over); returns the end of the quantity. Throws std::invalid_argument for a
// negative count.
char* putVarLenOfEighths(char* at, int64_t eighths);

#pragma once
// MIDI variable-length quantities from a real number of ticks.

#include <string>

// The quantity as bytes, seven bits each, most significant first, the top bit
// set in all but the last. A fractional value is written as the odd whole
// number of its pair (11.25 -> 11, 12.5 -> 13), so the two halves of a
// shortened note add up to its even length.
std::string encodeVarLen(double value);

// Eight binary digits ("0"/"1") to two hexadecimal digits.
std::string bitsToHexPair(const std::string& bits);

// Four binary digits to one hexadecimal digit, upper case.
char bitsToHexDigit(const std::string& bits);

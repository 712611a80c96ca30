#pragma once
// MIDI variable-length quantities from a real number of ticks.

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/encode_var_len.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// Seven bits a byte, most significant first, the top bit set in all but the
// last.
void appendQuantity(std::string& out, uint64_t whole) {
    char bytes[10];
    std::size_t first = sizeof bytes - 1;
    bytes[first] = static_cast<char>(whole & 0x7F);
    while ((whole >>= 7) != 0)
        bytes[--first] = static_cast<char>(0x80 | (whole & 0x7F));
    out.append(bytes + first, sizeof bytes - first);
}

// The same for mantissa << shift, a whole number too large for 64 bits.
void appendQuantity(std::string& out, uint64_t mantissa, int shift) {
    const int groups = (static_cast<int>(std::bit_width(mantissa)) + shift + 6) / 7;
    std::string bytes(static_cast<std::size_t>(groups), '\0');
    for (int group = 0; group < groups; ++group) {
        // Bits 7 x group .. 7 x group + 6 of the number.
        const int at = 7 * group;
        uint64_t part = 0;
        if (at >= shift)
            part = at - shift < 64 ? mantissa >> (at - shift) : 0;
        else
            part = shift - at < 7 ? mantissa << (shift - at) : 0;
        const unsigned continued = group > 0 ? 0x80 : 0;
        bytes[static_cast<std::size_t>(groups - 1 - group)] = static_cast<char>(continued | (part & 0x7F));
    }
    out += bytes;
}

}  // namespace

void appendVarLen(std::string& out, double value) {
    if (!(value >= 0) || !std::isfinite(value))
        throw std::invalid_argument("encodeVarLen: not a non-negative number");
    // Halve once: the upper bits are the whole part of the half, and the
    // lowest bit is set when the half has a fraction left, which is the case
    // for an odd whole number and for every fractional value.
    const double half = value / 2;
    if (half < 0x1p62) {
        // The whole part of a double is a double too, so the comparison is exact.
        const auto upper = static_cast<uint64_t>(half);
        appendQuantity(out, upper * 2 + (static_cast<double>(upper) != half ? 1 : 0));
        return;
    }
    // A half this large has no fraction, so the lowest bit is 0, and the
    // number is its 53-bit mantissa shifted left.
    int exponent = 0;
    const double mantissa = std::frexp(half, &exponent);
    appendQuantity(out, static_cast<uint64_t>(std::ldexp(mantissa, 53)), exponent - 53 + 1);
}

std::string encodeVarLen(double value) {
    std::string bytes;
    appendVarLen(bytes, value);
    return bytes;
}

void refuseNegativeEighths() {
    throw std::invalid_argument("encodeVarLen: not a non-negative number");
}

char* putLongQuantity(char* at, uint64_t whole) {
    int groups = 1;
    for (uint64_t rest = whole >> 7; rest != 0; rest >>= 7)
        ++groups;
    for (int group = groups - 1; group > 0; --group)
        *at++ = static_cast<char>(0x80 | ((whole >> (7 * group)) & 0x7F));
    *at++ = static_cast<char>(whole & 0x7F);
    return at;
}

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

char* putVarLenOfEighths(char* at, int64_t eighths) {
    if (eighths < 0)
        throw std::invalid_argument("encodeVarLen: not a non-negative number");
    // A whole number of ticks is itself; a fraction makes the odd number of
    // its pair, which is the whole part with its lowest bit set.
    const uint64_t whole = static_cast<uint64_t>(eighths >> 3) | ((eighths & 7) != 0 ? 1 : 0);
    if (whole < (uint64_t{1} << 28)) {
        // Up to four groups, put in order without a branch on how many there
        // are: the deltas of a melody change length from note to note.
        const auto value = static_cast<uint32_t>(whole);
        const int groups = 1 + (value >= 1u << 7 ? 1 : 0) + (value >= 1u << 14 ? 1 : 0) + (value >= 1u << 21 ? 1 : 0);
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
    int groups = 1;
    for (uint64_t rest = whole >> 7; rest != 0; rest >>= 7)
        ++groups;
    for (int group = groups - 1; group > 0; --group)
        *at++ = static_cast<char>(0x80 | ((whole >> (7 * group)) & 0x7F));
    *at++ = static_cast<char>(whole & 0x7F);
    return at;
}

#include "convert/encode_var_len.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// The whole number written, as bits << shift: a value below 2^62 fits the
// bits alone; a larger one is a whole double, its 53-bit mantissa shifted.
struct WholeTicks {
    uint64_t bits;
    int shift;
};

// Bits at..at+6 of bits << shift.
unsigned septetAt(const WholeTicks& whole, int at) {
    uint64_t part = 0;
    if (at >= whole.shift) {
        const int right = at - whole.shift;
        part = right < 64 ? whole.bits >> right : 0;
    } else {
        const int left = whole.shift - at;
        part = left < 7 ? whole.bits << left : 0;
    }
    return static_cast<unsigned>(part & 0x7F);
}

}  // namespace

std::string encodeVarLen(double value) {
    if (!(value >= 0) || !std::isfinite(value))
        throw std::invalid_argument("encodeVarLen: not a non-negative number");
    // Halve once: the upper bits are the whole part of the half, and the
    // lowest bit is set when the half has a fraction left, which is the case
    // for an odd whole number and for every fractional value.
    const double half = value / 2;
    const double upper = std::floor(half);
    const uint64_t lowest = half != upper ? 1 : 0;

    WholeTicks whole{};
    if (upper < 0x1p62) {
        whole = {static_cast<uint64_t>(upper) * 2 + lowest, 0};
    } else {
        // A half this large has no fraction, so the lowest bit is 0.
        int exponent = 0;
        const double mantissa = std::frexp(upper, &exponent);
        whole = {static_cast<uint64_t>(std::ldexp(mantissa, 53)), exponent - 53 + 1};
    }

    const int width = whole.bits == 0 ? 1 : static_cast<int>(std::bit_width(whole.bits)) + whole.shift;
    const int groups = (width + 6) / 7;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(groups));
    for (int group = groups - 1; group >= 0; --group) {
        const unsigned continued = group > 0 ? 0x80 : 0;
        bytes += static_cast<char>(continued | septetAt(whole, 7 * group));
    }
    return bytes;
}

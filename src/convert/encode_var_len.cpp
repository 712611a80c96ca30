#include "convert/encode_var_len.h"

#include <cmath>
#include <stdexcept>

char bitsToHexDigit(const std::string& bits) {
    int value = 0;
    for (char bit : bits)
        value = value * 2 + (bit == '1' ? 1 : 0);
    return "0123456789ABCDEF"[value & 0xF];
}

std::string bitsToHexPair(const std::string& bits) {
    return {bitsToHexDigit(bits.substr(0, 4)), bitsToHexDigit(bits.substr(4, 4))};
}

std::string encodeVarLen(double value) {
    if (!(value >= 0) || !std::isfinite(value))
        throw std::invalid_argument("encodeVarLen: not a non-negative number");
    // Binary digits by halving: a fraction left after a halving is a 1. For a
    // whole number these are its bits; a fractional part sets the lowest bit.
    std::string digits;
    double v = value;
    do {
        v = v / 2;
        const double whole = std::floor(v);
        digits.insert(digits.begin(), v != whole ? '1' : '0');
        v = whole;
    } while (v != 0);
    digits.insert(0, 7, '0');

    std::string groups;
    int groupCount = 0;
    do {
        groups.insert(0, "0" + digits.substr(digits.size() - 7));
        digits.resize(digits.size() - 7);
        ++groupCount;
    } while (digits.find('1') != std::string::npos);
    for (int i = 0; i + 1 < groupCount; ++i)
        groups[static_cast<std::size_t>(i) * 8] = '1';

    std::string bytes;
    for (int i = 0; i < groupCount; ++i) {
        const std::string hex = bitsToHexPair(groups.substr(static_cast<std::size_t>(i) * 8, 8));
        bytes += static_cast<char>(std::stoi(hex, nullptr, 16));
    }
    return bytes;
}

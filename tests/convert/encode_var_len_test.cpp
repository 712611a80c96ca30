// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/encode_var_len.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "convert/midi_bytes.h"

namespace {

// The converter's first encoder, kept as the reference the integer encoder
// must match byte for byte: binary digits by repeated halving (a fraction
// left after a halving is a 1), seven leading zeros, groups of seven digits
// with a 0 in front, the top digit of every group but the last set to 1, and
// each group read back through two hexadecimal digits.
char bitsToHexDigit(const std::string& bits) {
    int value = 0;
    for (char bit : bits)
        value = value * 2 + (bit == '1' ? 1 : 0);
    return "0123456789ABCDEF"[value & 0xF];
}

std::string bitsToHexPair(const std::string& bits) {
    return {bitsToHexDigit(bits.substr(0, 4)), bitsToHexDigit(bits.substr(4, 4))};
}

std::string halvingDigitsVarLen(double value) {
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

// Compares the encoder with the reference over all values, reporting the
// first few that differ.
void expectSameAsHalvingDigits(const std::vector<double>& values) {
    int differences = 0;
    for (double value : values) {
        const std::string expected = halvingDigitsVarLen(value);
        const std::string actual = encodeVarLen(value);
        if (actual != expected) {
            ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << "): " << asHex(actual)
                          << ", the halving digits give " << asHex(expected);
            if (++differences == 10)
                return;
        }
    }
}

double fromBits(uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(EncodeVarLen, WholeAndFractionalValues) {
    const struct {
        double value;
        const char* bytes;
    } cases[] = {
        {0, "00"},
        {11.25, "0B"},
        {127, "7F"},
        {128, "81 00"},
        {177, "81 31"},
        {180.75, "81 35"},
        {192, "81 40"},
        {2688, "95 00"},
        {8191, "BF 7F"},
        {8192, "C0 00"},
        {16383, "FF 7F"},
        {16384, "81 80 00"},
        {12.5, "0D"},
        {179.5, "81 33"},
        {10.5, "0B"},
        {0.25, "01"},
        {127.5, "7F"},
        {128.5, "81 01"},
        {2097151, "FF FF 7F"},
        {2097152, "81 80 80 00"},
        {10752000, "85 90 A0 00"},  // 4,000 double-dotted breve rests
        {0x1p63, "81 80 80 80 80 80 80 80 80 00"},
        {0x1p64 + 0x1p12, "82 80 80 80 80 80 80 80 A0 00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asHex(encodeVarLen(c.value)), c.bytes) << c.value;
        EXPECT_EQ(asHex(halvingDigitsVarLen(c.value)), c.bytes) << "reference, " << c.value;
    }
}

// Every delta one note or gap can give is a multiple of 1/8 tick: note
// lengths are multiples of 1/2 and the gap is tempo / 8. Below 2^15 ticks
// that covers every sounding part and every gap of any tempo up to 32,767.
TEST(EncodeVarLen, EveryEighthOfATickBelow32768IsWrittenAsBefore) {
    std::vector<double> values;
    for (int eighths = 0; eighths < (1 << 18); ++eighths)
        values.push_back(eighths / 8.0);
    expectSameAsHalvingDigits(values);
}

// Rests add up in the pending delta, up to 10,752,000 ticks for a score of
// double-dotted breve rests; fractions finer than 1/8 arise nowhere but are
// compared too.
TEST(EncodeVarLen, LongDeltasAndFineFractionsAreWrittenAsBefore) {
    std::mt19937_64 random(1994);
    std::vector<double> values;
    for (int i = 0; i < 100'000; ++i) {
        values.push_back(static_cast<double>(random() % (1u << 27)) / 8.0);
        values.push_back(std::ldexp(static_cast<double>(random() % (1u << 30)), -static_cast<int>(random() % 40)));
    }
    expectSameAsHalvingDigits(values);
}

// Around every power of two the group count and the halving's fractions
// change; the neighbours of each, from the smallest subnormal to the largest
// double, plus the whole and half numbers next to the group edges.
TEST(EncodeVarLen, EdgesOfEveryPowerOfTwoAreWrittenAsBefore) {
    std::vector<double> values = {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::max()};
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0));
        values.push_back(std::nextafter(power, std::numeric_limits<double>::infinity()));
        values.push_back(power * 3);
        values.push_back(power + power / 2 + power / 4);
    }
    for (int bits = 0; bits <= 70; ++bits) {
        const double power = std::ldexp(1.0, bits);
        for (double offset : {-3.0, -2.0, -1.5, -1.0, -0.5, -0.25, 0.25, 0.5, 1.0, 1.5, 2.0, 3.0})
            if (power + offset >= 0)
                values.push_back(power + offset);
    }
    std::erase_if(values, [](double value) { return !std::isfinite(value); });
    expectSameAsHalvingDigits(values);
}

TEST(EncodeVarLen, AnyFiniteNonNegativeDoubleIsWrittenAsBefore) {
    std::mt19937_64 random(32767);
    std::vector<double> values;
    while (values.size() < 20'000) {
        const double value = fromBits(random() >> 1);  // sign bit clear
        if (std::isfinite(value))
            values.push_back(value);
    }
    expectSameAsHalvingDigits(values);
}

// The converter counts ticks in eighths: each count must give the bytes of
// the real number it stands for, through the four-byte quantities it writes
// without a branch and the longer ones beyond. Counts that a double holds
// exactly, so that the real number is the one the count stands for.
TEST(EncodeVarLen, EighthsGiveTheBytesOfTheirTicks) {
    std::vector<int64_t> counts;
    for (int64_t eighths = 0; eighths < (1 << 20); ++eighths)
        counts.push_back(eighths);
    for (int bits = 3; bits < 62; ++bits) {
        const int64_t power = int64_t{1} << bits;
        for (int64_t offset = -17; offset <= 17; ++offset)
            counts.push_back(power + offset);
        counts.push_back(power + power / 2);
    }
    std::mt19937_64 random(4000);
    for (int i = 0; i < 20'000; ++i)
        counts.push_back(static_cast<int64_t>(random() >> (2 + random() % 62)));
    std::erase_if(counts, [](int64_t eighths) {
        return eighths < 0 || static_cast<int64_t>(static_cast<double>(eighths)) != eighths;
    });
    ASSERT_GT(counts.size(), 1'000'000u);
    int differences = 0;
    for (int64_t eighths : counts) {
        // Room beyond the quantity, marked, to show it writes only the room.
        char bytes[kVarLenOfEighthsBytes + 4];
        std::memset(bytes, 0x55, sizeof bytes);
        const char* end = putVarLenOfEighths(bytes, eighths);
        const std::string actual(bytes, static_cast<std::size_t>(end - bytes));
        const std::string expected = encodeVarLen(static_cast<double>(eighths) / 8);
        if (actual != expected) {
            ADD_FAILURE() << eighths << " eighths: " << asHex(actual) << ", the ticks give " << asHex(expected);
            if (++differences == 10)
                return;
        }
        ASSERT_EQ(bytes[kVarLenOfEighthsBytes], 0x55) << eighths;
    }
}

TEST(EncodeVarLen, EighthsRefuseANegativeCount) {
    char bytes[kVarLenOfEighthsBytes];
    EXPECT_THROW(putVarLenOfEighths(bytes, -1), std::invalid_argument);
    EXPECT_THROW(putVarLenOfEighths(bytes, std::numeric_limits<int64_t>::min()), std::invalid_argument);
}

TEST(EncodeVarLen, RefusesWhatIsNotANonNegativeNumber) {
    EXPECT_THROW(encodeVarLen(-1), std::invalid_argument);
    EXPECT_THROW(encodeVarLen(-0.25), std::invalid_argument);
    EXPECT_THROW(encodeVarLen(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(encodeVarLen(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

}  // namespace

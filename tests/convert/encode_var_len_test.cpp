#include "convert/encode_var_len.h"

#include <gtest/gtest.h>

#include "convert/midi_bytes.h"

namespace {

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
    };
    for (const auto& c : cases)
        EXPECT_EQ(asHex(encodeVarLen(c.value)), c.bytes) << c.value;
}

TEST(EncodeVarLen, RefusesWhatIsNotANonNegativeNumber) {
    EXPECT_THROW(encodeVarLen(-1), std::invalid_argument);
    EXPECT_THROW(encodeVarLen(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(encodeVarLen(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST(EncodeVarLen, BitsToHex) {
    EXPECT_EQ(bitsToHexDigit("0000"), '0');
    EXPECT_EQ(bitsToHexDigit("1001"), '9');
    EXPECT_EQ(bitsToHexDigit("1010"), 'A');
    EXPECT_EQ(bitsToHexDigit("1111"), 'F');
    EXPECT_EQ(bitsToHexPair("10000001"), "81");
    EXPECT_EQ(bitsToHexPair("01111111"), "7F");
}

}  // namespace

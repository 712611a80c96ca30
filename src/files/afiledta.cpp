// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/afiledta.h"

#include <cstdio>

namespace {

constexpr size_t kDateOffset = 0x18;
constexpr size_t kSizeOffset = 0x1A;

uint8_t byteAt(const std::vector<uint8_t>& record, size_t offset) {
    return offset < record.size() ? record[offset] : uint8_t{0};
}

}  // namespace

FindRecordFields decodeFindRecord(const std::vector<uint8_t>& recordCopy) {
    const unsigned w = byteAt(recordCopy, kDateOffset) | (byteAt(recordCopy, kDateOffset + 1) << 8);
    const unsigned year = w / 512 + 80;
    const unsigned month = (w % 512) / 32;
    const unsigned day = w % 32;
    // The last six digits of 1,000,000 + y*10,000 + m*100 + d: a year past
    // 1999 keeps only its last two digits, every field its leading zero.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07u", 1000000u + year * 10000u + month * 100u + day);
    const std::string all(digits);

    FindRecordFields fields;
    fields.dateText = all.substr(all.size() - 6);
    for (size_t i = 0; i < 4; ++i) {
        fields.size |= static_cast<uint32_t>(byteAt(recordCopy, kSizeOffset + i)) << (8 * i);
    }
    return fields;
}

std::string dayMonthYear(const std::string& dateText) {
    const std::string text = dateText.size() >= 6 ? dateText : dateText + std::string(6 - dateText.size(), ' ');
    return text.substr(4, 2) + "-" + text.substr(2, 2) + "-" + text.substr(0, 2);
}

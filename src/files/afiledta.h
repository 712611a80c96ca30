// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unit AFILEDTA: the date and the size out of a DOS find record.

#include <cstdint>
#include <string>
#include <vector>

struct FindRecordFields {
    std::string dateText;  // six digits: year (two), month, day
    uint32_t size = 0;
};

// Reads the packed date at 18h and the size at 1Ah; bytes missing from a
// short copy read as 0.
FindRecordFields decodeFindRecord(const std::vector<uint8_t>& recordCopy);
// "YYMMDD" becomes "DD-MM-YY".
std::string dayMonthYear(const std::string& dateText);

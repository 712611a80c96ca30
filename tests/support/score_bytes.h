// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of score records, written out field by field for tests.

#include <initializer_list>
#include <string>

// Each field as a little-endian 16-bit value.
inline std::string noteBytes(std::initializer_list<int> fields) {
    std::string bytes;
    for (int field : fields) {
        bytes.push_back(static_cast<char>(field & 0xFF));
        bytes.push_back(static_cast<char>((field >> 8) & 0xFF));
    }
    return bytes;
}

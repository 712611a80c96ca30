// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte strings from readable hex text, for comparing MIDI images.

#include <sstream>
#include <string>

// Converts hex text to raw bytes and back; uppercase two-digit pairs parted by single spaces
// survive the round trip unchanged.
inline std::string hexBytes(const std::string& hex) {
    std::istringstream in(hex);
    std::string token;
    std::string bytes;
    while (in >> token)
        bytes += static_cast<char>(std::stoi(token, nullptr, 16));
    return bytes;
}

inline std::string asHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // Unsigned, because where char is signed 0xFE would shift to -1, an index before digits,
    // instead of 15.
    for (unsigned char byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

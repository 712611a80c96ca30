// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/hex_text.h"

#include <cctype>
#include <cstdio>

std::string hexTextToBytes(const std::string& text) {
    std::string bytes;
    if (text.size() < 2 || text[0] != '&' || std::toupper(static_cast<unsigned char>(text[1])) != 'H') {
        return bytes;
    }
    std::string upper = text;
    while (!upper.empty() && upper.back() == ' ') {
        upper.pop_back();
    }
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Pairs from the third character on; the first pair that does not write
    // back as itself in two upper-case hexadecimal digits ends the decoding.
    for (size_t at = 2; at < upper.size(); at += 2) {
        const std::string pair = upper.substr(at, 2);
        if (pair.size() != 2 || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
            break;
        }
        const int value = std::stoi(pair, nullptr, 16);
        char written[3];
        std::snprintf(written, sizeof written, "%02X", value);
        if (pair != written) {
            break;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS upper-cases only the letters a..z: names, command tails and typed
// keys compare in that case, whatever bytes above 7Fh mean.

#include <string>

inline char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperAscii(std::string text) {
    for (char& c : text) {
        c = upperAscii(c);
    }
    return text;
}

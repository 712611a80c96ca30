// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/typed_text.h"

#include <cctype>

#include "platform/cp437_unicode.h"

namespace {

// Look-alikes that layouts type instead of the code page's own character.
int lookAlike(char32_t code) {
    switch (code) {
        case 0x03B2:  // Greek beta for the sharp s
            return 0xE1;
        case 0x03BC:  // Greek mu for the micro sign
            return 0xE6;
        case 0x2126:  // the ohm sign for omega
            return 0xEA;
        default:
            return -1;
    }
}

int toCp437(char32_t code) {
    if (code >= 0x20 && code < 0x7F) {
        return static_cast<int>(code);
    }
    for (size_t i = 0x80; i < kCp437ToUnicode.size(); ++i) {
        if (kCp437ToUnicode[i] == code) {
            return static_cast<int>(i);
        }
    }
    return lookAlike(code);
}

// Decodes one UTF-8 sequence at text[at]; a malformed one gives U+FFFD and
// moves on by one byte.
char32_t decodeAt(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    if (at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(length);
    return code;
}

}  // namespace

std::string textToCp437(std::string_view utf8) {
    std::string result;
    size_t at = 0;
    while (at < utf8.size()) {
        const int character = toCp437(decodeAt(utf8, at));
        if (character >= 0) {
            result.push_back(static_cast<char>(character));
        }
    }
    return result;
}

uint8_t scanCodeForCharacter(uint8_t character) {
    // The US keyboard, row by row, unshifted and shifted.
    static constexpr std::string_view kRows[][2] = {
        {"1234567890-=", "!@#$%^&*()_+"},
        {"qwertyuiop[]", "QWERTYUIOP{}"},
        {"asdfghjkl;'`", "ASDFGHJKL:\"~"},
        {"zxcvbnm,./", "ZXCVBNM<>?"},
    };
    static constexpr uint8_t kRowStart[] = {0x02, 0x10, 0x1E, 0x2C};
    if (character == ' ') {
        return 0x39;
    }
    if (character == '\\' || character == '|') {
        return 0x2B;
    }
    for (size_t row = 0; row < 4; ++row) {
        for (const std::string_view keys : kRows[row]) {
            const size_t column = keys.find(static_cast<char>(character));
            if (column != std::string_view::npos) {
                return static_cast<uint8_t>(kRowStart[row] + column);
            }
        }
    }
    return 0;
}

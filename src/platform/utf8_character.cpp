// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/utf8_character.h"

#include <cstdint>

// The lead byte is read before any length check, so at must lie inside the text.
std::size_t utf8Character(std::string_view text, std::size_t at, char32_t* point) {
    const auto lead = static_cast<uint8_t>(text[at]);
    std::size_t length = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 80h, and is
    // refused as over-long.
    char32_t lowest = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        length = 1;
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    // Written on success alone; after a return of 0 the caller's variable is as it was.
    if (point != nullptr) {
        *point = code;
    }
    return length;
}

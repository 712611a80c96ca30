// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/xml_text.h"

#include <cstdint>

namespace {

// The length of the UTF-8 sequence starting at text[at], 0 if it is none.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    std::size_t length;
    uint32_t point;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates, and points past U+10FFFF or that XML
    // excludes (U+FFFE, U+FFFF).
    const uint32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < lowest || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF || point == 0xFFFE ||
        point == 0xFFFF)
        return 0;
    return length;
}

}  // namespace

std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {
            switch (byte) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\'':
                    out += "&apos;";
                    break;
                default:
                    out += (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') ? '?' : text[at];
                    break;
            }
            ++at;
            continue;
        }
        const std::size_t length = utf8Length(text, at);
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            // Latin-1: U+0080..U+00FF in two bytes.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
            ++at;
        }
    }
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/xml_text.h"

#include <cstdint>

#include "platform/utf8_character.h"

namespace {

// A character XML takes: well formed, and not U+FFFE or U+FFFF, which XML
// excludes; its length, or 0.
std::size_t xmlCharacterLength(std::string_view text, std::size_t at) {
    char32_t point = 0;
    const std::size_t length = utf8Character(text, at, &point);
    // U+FFFE and U+FFFF are well-formed UTF-8, so the decoder accepts them and they must be
    // excluded here.
    return length > 0 && point != 0xFFFE && point != 0xFFFF ? length : 0;
}

}  // namespace

// Goes by bytes: ASCII is copied or escaped singly, a valid UTF-8 character is copied whole, and
// any other byte is converted alone, with decoding tried afresh at the next one.
std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // char may be signed; without the cast, bytes from 0x80 up could be negative and pass for
        // ASCII.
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
                    // Tab, line feed and carriage return are the only characters below 0x20 that
                    // XML 1.0 allows.
                    out += (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') ? '?' : text[at];
                    break;
            }
            ++at;
            continue;
        }
        const std::size_t length = xmlCharacterLength(text, at);
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            // Latin-1: U+0080..U+00FF in two bytes.
            out += static_cast<char>(0xC0 | (byte >> 6));
            // For example, byte 0xE9 becomes 0xC3 0xA9, which is U+00E9.
            out += static_cast<char>(0x80 | (byte & 0x3F));
            ++at;
        }
    }
    return out;
}

/*
 * Turns UTF-8 text into code page 437 bytes, and finds the US keyboard scan code for such a byte.
 * textToCp437 walks the text with decodeAt, which moves the position on by at least one byte a
 * call, and hands each code point to toCp437. That tries printable ASCII, then the upper-half
 * table, then the look-alikes; a code point found in none of them is dropped. scanCodeForCharacter
 * works apart from this path, and no state is kept between calls.
 */
#include "platform/sdl_text_to_cp437.h"

#include <array>
#include <cctype>

namespace {

// Code page 437 from 80h to FFh.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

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
    // Control characters and DEL fail this test and stand in neither table, so they end as -1.
    if (code >= 0x20 && code < 0x7F) {
        return static_cast<int>(code);
    }
    // The table's order is the encoding: U+00E9 stands at index 2 and gives 82h.
    for (size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == code) {
            return static_cast<int>(0x80 + i);
        }
    }
    return lookAlike(code);
}

// Decodes one UTF-8 sequence at text[at]; a malformed one gives U+FFFD and
// moves on by one byte.
char32_t decodeAt(std::string_view text, size_t& at) {
    // Plain char may be signed; without the cast a byte from 80h up could be negative and pass for
    // ASCII.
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
    // Must come before the loop, which reads the continuation bytes unchecked.
    if (at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD, then A.
            ++at;
            return 0xFFFD;
        }
        // Six bits a byte: C3 A9 gives 3, then 3 * 64 + 29h = E9h.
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
        // The U+FFFD of a malformed sequence has no code page character either, so it vanishes
        // here.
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
    // This key's code does not continue any row's run, so it is answered apart.
    if (character == '\\' || character == '|') {
        return 0x2B;
    }
    for (size_t row = 0; row < 4; ++row) {
        for (const std::string_view keys : kRows[row]) {
            const size_t column = keys.find(static_cast<char>(character));
            if (column != std::string_view::npos) {
                // Codes rise by one along a row, and both strings keep the same key order: e and E
                // are column 2 of the second row, 10h + 2 = 12h.
                return static_cast<uint8_t>(kRowStart[row] + column);
            }
        }
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/screen_text.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/cp437_font.h"
#include "platform/cp437_unicode.h"

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

using GlyphRows = std::array<uint8_t, kCellHeight>;

// std::unordered_map has no ready hash for std::array, so this folds the sixteen rows into one
// number, wrapping on overflow. Two glyphs with the same hash still stay apart, since the map
// compares the rows themselves.
struct GlyphKey {
    std::size_t operator()(const GlyphRows& rows) const {
        std::size_t hash = 0;
        for (uint8_t row : rows) {
            hash = hash * 131 + row;
        }
        return hash;
    }
};

// Box-drawing and block characters (frames, shades) say nothing to a
// reader, and a line drawn across a cell can look like one.
bool decoration(int code) {
    return code >= 0xB0 && code <= 0xDF;
}

// Each glyph's pixels to its code; of two codes that look alike, the
// lower, and a blank cell is a space.
const std::unordered_map<GlyphRows, uint8_t, GlyphKey>& glyphCodes() {
    // Built on the first call and kept, so later screen reads only look glyphs up.
    static const auto codes = [] {
        std::unordered_map<GlyphRows, uint8_t, GlyphKey> map;
        map[GlyphRows{}] = ' ';
        for (int code = 1; code < 256; ++code) {
            if (decoration(code)) {
                continue;
            }
            GlyphRows rows{};
            std::memcpy(rows.data(), kCp437Font[code], rows.size());
            // emplace leaves an entry that is already there, which is how the lower code wins. The
            // space, put in before the loop, likewise keeps the all-zero pattern from any other
            // blank glyph.
            map.emplace(rows, static_cast<uint8_t>(code));
        }
        return map;
    }();
    return codes;
}

GlyphRows cellPixels(const uint8_t* frame, int row, int column) {
    const int left = column * kCellWidth;
    const int top = row * kCellHeight;
    // Only the difference from this pixel counts, so a cell of one colour gives all zero rows and
    // reads as a space.
    const uint8_t background = frame[top * kScreenWidth + left];
    GlyphRows rows{};
    for (int y = 0; y < kCellHeight; ++y) {
        const uint8_t* line = frame + (top + y) * kScreenWidth + left;
        for (int x = 0; x < kCellWidth; ++x) {
            if (line[x] != background) {
                // The leftmost pixel is the high bit: x = 0 sets 0x80, x = 7 sets 0x01. The rows
                // must match the font's bytes exactly to be found.
                rows[y] |= static_cast<uint8_t>(0x80 >> x);
            }
        }
    }
    return rows;
}

// Handles points up to U+FFFF, in one to three bytes. U+00E8 takes the second branch and gives
// 0xC3 0xA8.
void appendUtf8(std::string& text, char32_t point) {
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::array<std::string, kTextRows> screenTextLines() {
    const uint8_t* frame = frameData();
    const auto& codes = glyphCodes();
    std::array<std::string, kTextRows> lines;
    for (int row = 0; row < kTextRows; ++row) {
        std::string& line = lines[row];
        // Length in bytes, not columns, up to the end of the last character that is not a space.
        // Cutting there drops trailing spaces but keeps inner ones, and a blank row becomes empty.
        std::size_t kept = 0;
        for (int column = 0; column < kTextColumns; ++column) {
            const auto found = codes.find(cellPixels(frame, row, column));
            const uint8_t code = found == codes.end() ? ' ' : found->second;
            appendUtf8(line, code == ' ' ? U' ' : kCp437ToUnicode[code]);
            if (code != ' ') {
                kept = line.size();
            }
        }
        line.resize(kept);
    }
    return lines;
}

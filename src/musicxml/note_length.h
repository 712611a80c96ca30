// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lengths in the score's units: 128 to a quarter note, a breve 1024, the
// hundred-twenty-eighth 4; a dot adds half, a second dot a further quarter.
// Pieces cut at bar lines can be shorter, down to one unit (a 512th).

#include <string_view>
#include <vector>

#include "core/note.h"

constexpr int kUnitsPerQuarter = 128;
constexpr int kLongestPlainUnits = 1024;  // the breve

// The length of a note or rest, 0 for a value outside 1..9. Dots outside
// 0..2 add nothing, as in playing.
int noteUnits(const Note& note);

// A written length: a plain note type and its dots.
struct WrittenLength {
    int plainUnits;  // a power of two, 1..1024
    int dots;        // 0..2

    int units() const;
    bool operator==(const WrittenLength&) const = default;
};

// The MusicXML type of a plain length: "breve" .. "512th".
std::string_view noteTypeName(int plainUnits);

// A length as written lengths to be tied, longest first; one written length
// whenever a value with up to two dots gives it.
std::vector<WrittenLength> splitLength(int units);

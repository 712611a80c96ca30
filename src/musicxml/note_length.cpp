// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/note_length.h"

#include <algorithm>
#include <bit>

// The halves and quarters added for dots are whole numbers for every accepted value, since even
// the shortest plain length, 4 units, gives 4 + 2 + 1 = 7.
int noteUnits(const Note& note) {
    if (note.value < 1 || note.value > 9)
        return 0;
    // Each step up in value halves the length: value 1 gives 1 << 10 = 1024, value 3 gives 256.
    const int plain = 1 << (11 - note.value);
    switch (note.dots) {
        case 1:
            return plain + plain / 2;
        case 2:
            return plain + plain / 2 + plain / 4;
        default:
            return plain;
    }
}

int WrittenLength::units() const {
    int total = plainUnits;
    if (dots >= 1)
        total += plainUnits / 2;
    if (dots >= 2)
        total += plainUnits / 4;
    return total;
}

std::string_view noteTypeName(int plainUnits) {
    switch (plainUnits) {
        case 1024:
            return "breve";
        case 512:
            return "whole";
        case 256:
            return "half";
        case 128:
            return "quarter";
        case 64:
            return "eighth";
        case 32:
            return "16th";
        case 16:
            return "32nd";
        case 8:
            return "64th";
        case 4:
            return "128th";
        case 2:
            return "256th";
        default:
            return "512th";
    }
}

// Greedy: each pass takes the longest written length that fits. 448 is one piece (256 with two
// dots); 320 gives 256, then 64. Zero or less gives an empty list.
std::vector<WrittenLength> splitLength(int units) {
    std::vector<WrittenLength> pieces;
    while (units > 0) {
        const int plain = std::min(static_cast<int>(std::bit_floor(static_cast<unsigned>(units))), kLongestPlainUnits);
        WrittenLength piece{plain, 0};
        // Without the lower bound, a single unit would take a dot worth 1 / 2 = 0.
        if (plain >= 2 && units >= plain + plain / 2)
            piece.dots = 1;
        if (plain >= 4 && units >= plain + plain / 2 + plain / 4)
            piece.dots = 2;
        pieces.push_back(piece);
        units -= piece.units();
    }
    return pieces;
}

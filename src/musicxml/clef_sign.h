// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score's clef (1..8, the order of the clef menu) as a MusicXML clef.

#include <optional>

struct ClefSign {
    char sign;         // 'G', 'F' or 'C'
    int line;          // the staff line of the clef's reference pitch, 1 at the bottom
    int octaveChange;  // -1 for the tenor G clef: a treble clef sounding an octave lower
};

// Nothing for a clef number outside 1..8 (only a damaged file has one).
std::optional<ClefSign> clefSign(int clef);

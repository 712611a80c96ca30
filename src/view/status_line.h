// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line on text row 26: the edit mode, the note's name, octave and
// frequency, and the tempo.

#include <string>

#include "core/note.h"

inline constexpr int kStatusRow = 26;

// The five texts of the status line as they are written, each at its column.
struct StatusLineFields {
    std::string mode;       // column 1, 14 characters
    std::string note;       // column 16: "Nota: " and the name
    std::string octave;     // column 29: "Ottava:" and the octave
    std::string tempo;      // column 40: "Tempo:" and the tempo
    std::string frequency;  // column 52: "Frequenza:" and the frequency
};

// The name of the note's degree and accidental, blank for a rest or an empty
// slot, padded or cut to exactly 6 characters.
std::string noteName(const Note& note);

// The texts for the note, with the editor's mode and the score's tempo.
StatusLineFields statusLineFields(const Note& note);

// Writes the status line for the note.
void drawStatusLine(const Note& note);

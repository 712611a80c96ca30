// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Note and rest glyphs in the eight columns of the staff band.

#include "core/note.h"

inline constexpr int kPageColumns = 8;

// Band x of the centre of column 1..8: 180, 240, ..., 600.
constexpr double columnCentreX(int column) {
    return 60.0 * column + 120.0;
}

// Draws the note or rest in that column over what is already there; a value
// of 0 draws nothing. Any field value is drawn without harm.
void drawNote(int clef, const Note& note, int column);

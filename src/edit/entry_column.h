// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The framed column of the staff in which note entry shows the note being
// composed.

#include "core/note.h"

// Clears column c (1..8) of the band to the staff background inside a frame
// in the mark colour, rules the staff lines across it, draws the note there
// and shows the status line for it.
void drawEntryColumn(int clef, const Note& note, int column);

#pragma once
// The length of a note in MIDI ticks (192 to the quarter note).

#include "core/note.h"

// 1536 for a breve down to 6 for a 128th, 0 for an unknown value; a dot adds
// half, two dots three quarters. Not rounded.
double midiTicks(const Note& note);

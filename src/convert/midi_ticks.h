#pragma once
// The length of a note in MIDI ticks (192 to the quarter note).

#include <cstdint>

#include "core/note.h"

// 1536 for a breve down to 6 for a 128th, 0 for an unknown value; a dot adds
// half, two dots three quarters. Not rounded.
double midiTicks(const Note& note);

// The same length in eighths of a tick, a whole number. Every length is a
// multiple of half a tick, and the gap before a note's end (tempo / 8 ticks)
// is the tempo in eighths, so the converter keeps its sums in whole numbers:
// exactly the reals the lengths stand for, at the cost of no rounding.
int32_t midiTickEighths(const Note& note);

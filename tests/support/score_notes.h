// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Score elements as tests write them: a note by its fields, and a rest.

#include <cstdint>

#include "core/note.h"

inline Note note(int step, int value, int dots = 0, int accidental = 0) {
    return Note{static_cast<int16_t>(step),
                static_cast<int16_t>(value),
                static_cast<int16_t>(dots),
                static_cast<int16_t>(accidental),
                0,
                0};
}

// A rest keeps the step of the note before it (DO4 before any note).
inline Note rest(int value, int dots = 0, int step = 15) {
    return Note{static_cast<int16_t>(step), static_cast<int16_t>(value), static_cast<int16_t>(dots), 0, -1, 0};
}

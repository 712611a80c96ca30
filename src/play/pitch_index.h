// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The semitone index of a note, shared by the editor's playback and status
// line and by the converter (MIDI key = index + 24).

#include <cstdint>

#include "core/note.h"

// 12 x octave + the semitone of the degree + the accidental's offset; 0 for a
// rest or a step of 0. Step 1 (the lowest DO) is 12, step 15 (middle C) 36.
int16_t pitchIndex(const Note& note);

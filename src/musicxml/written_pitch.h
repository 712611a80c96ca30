// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A note's pitch as it is written: the letter of its degree, the alteration
// of its accidental and the octave (DO4, step 15, is C4, middle C).

#include <string_view>

#include "core/note.h"

struct WrittenPitch {
    char letter;  // 'C'..'B'
    int alter;    // +1 sharp, 0, -1 flat, -2 double flat
    int octave;

    bool operator==(const WrittenPitch&) const = default;
};

// For a note with a step of 1 or more. An accidental code other than the
// four the editor knows alters nothing, as it sounds.
WrittenPitch writtenPitch(const Note& note);

// The accidental the score shows on the note: "sharp", "natural", "flat",
// "flat-flat", or empty for none.
std::string_view enteredAccidental(const Note& note);

// The accidental sign that shows an alteration: "sharp", "natural", "flat",
// "flat-flat".
std::string_view accidentalForAlter(int alter);

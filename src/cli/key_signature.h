// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key as people write it: C, F#, Bb, Am, C#m, ... (the letter in either
// case, "#" or "b", "m" for minor), as the signature notation programs
// spell a melody with.

#include <optional>
#include <string_view>

struct KeySignature {
    int fifths = 0;  // sharps when above 0, flats when below: -7..7
    bool minor = false;
};

// nullopt for a text that is no key, or a key that needs more than seven
// sharps or flats (G#, Fb, E#m).
std::optional<KeySignature> parseKeySignature(std::string_view text);

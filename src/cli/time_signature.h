// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A time signature as people write it, "3/4" or "6/8", for notation
// programs to bar a melody by.

#include <optional>
#include <string_view>

struct TimeSignature {
    int beats = 4;     // the upper number, 1..255
    int beatType = 4;  // the lower number: 1, 2, 4, 8, 16 or 32
};

// nullopt for a text that is not two whole numbers with "/" between them in
// those ranges.
std::optional<TimeSignature> parseTimeSignature(std::string_view text);

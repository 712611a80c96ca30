// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/clef_table.h"

#include <array>

namespace {
// Clef 2 is clef 1 an octave lower; the C clefs climb a line at a time.
constexpr std::array<int, kClefCount> kClefBases{33, 26, 21, 23, 25, 27, 29, 31};
}  // namespace

int clefBase(int clef) {
    if (clef < 1 || clef > kClefCount) {
        return 0;
    }
    return kClefBases[static_cast<std::size_t>(clef - 1)];
}

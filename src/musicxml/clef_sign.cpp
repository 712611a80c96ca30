// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/clef_sign.h"

#include <array>

namespace {

// Sol - Violino, Sol - Tenore, Fa - Basso, Fa - Baritono, Do - Tenore,
// Do - Contralto, Do - Mezzo Soprano, Do - Soprano.
constexpr std::array<ClefSign, 8> kClefSigns = {{
    {'G', 2, 0},
    {'G', 2, -1},
    {'F', 4, 0},
    {'F', 3, 0},
    {'C', 4, 0},
    {'C', 3, 0},
    {'C', 2, 0},
    {'C', 1, 0},
}};

}  // namespace

std::optional<ClefSign> clefSign(int clef) {
    if (clef < 1 || clef > static_cast<int>(kClefSigns.size()))
        return std::nullopt;
    return kClefSigns[static_cast<std::size_t>(clef - 1)];
}

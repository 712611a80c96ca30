// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The length of a note in MIDI ticks (192 to the quarter note).

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/note.h"

// 1536 for a breve down to 6 for a 128th, 0 for an unknown value; a dot adds
// half, two dots three quarters. Not rounded.
double midiTicks(const Note& note);

// Eighths of a tick by value class, 1 (breve) .. 9 (128th), with no dot, one
// dot and two dots; row 0 stands for every unknown value.
inline constexpr auto kMidiTickEighths = [] {
    constexpr int32_t kTicksByValue[10] = {0, 1536, 768, 384, 192, 96, 48, 24, 12, 6};
    std::array<std::array<int32_t, 3>, 10> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        const int32_t eighths = 8 * kTicksByValue[value];
        table[value] = {eighths, eighths + eighths / 2, eighths + eighths / 2 + eighths / 4};
    }
    return table;
}();

// The same length in eighths of a tick, a whole number. Every length is a
// multiple of half a tick, and the gap before a note's end (tempo / 8 ticks)
// is the tempo in eighths, so the converter keeps its sums in whole numbers:
// exactly the reals the lengths stand for, with nothing to round. A lookup
// rather than branches on the dots, which a melody changes from note to
// note; inline, since the converter takes it for every note.
inline int32_t midiTickEighths(const Note& note) {
    const auto value = static_cast<uint16_t>(note.value);
    const auto dots = static_cast<uint16_t>(note.dots);
    return kMidiTickEighths[value <= 9 ? value : 0][dots <= 2 ? dots : 0];  // unknown dots count none
}

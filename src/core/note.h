// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One note or rest: six signed 16-bit fields, 12 bytes, the same layout as
// bytes 0..11 of a score file record.

#include <cstdint>

struct Note {
    int16_t step = 0;        // diatonic pitch step; 0 marks an empty slot
    int16_t value = 0;       // note value class, 1 breve .. 9 hundred-twenty-eighth
    int16_t dots = 0;        // augmentation dots
    int16_t accidental = 0;  // 0 none, 1 sharp, 2 natural, 3 flat, 4 double flat
    int16_t rest = 0;        // 0 a note, -1 a rest
    int16_t reserved = 0;    // carried unchanged; the header keeps the clef here

    bool operator==(const Note&) const = default;
};
static_assert(sizeof(Note) == 12);

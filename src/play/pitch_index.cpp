// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/pitch_index.h"

namespace {

constexpr int kDegreeSemitones[7] = {0, 2, 4, 5, 7, 9, 11};  // DO RE MI FA SOL LA SI

// Offsets by accidental code: none, sharp, natural, flat, double flat. A
// lookup rather than a switch, since the accidentals of a melody follow no
// pattern a branch could learn.
constexpr int kAccidentalOffsets[5] = {0, 1, 0, -1, -2};

int accidentalOffset(int16_t accidental) {
    const auto code = static_cast<uint16_t>(accidental);
    return code < 5 ? kAccidentalOffsets[code] : 0;  // an unknown code has none
}

}  // namespace

int16_t pitchIndex(const Note& note) {
    if (note.rest != 0 || note.step == 0)
        return 0;
    // Integer division truncates, so a negative step (only from a damaged
    // file) gives a negative degree; it takes no semitone rather than index
    // outside the table.
    const int octave = (note.step - 1) / 7 + 1;
    const int degree = (note.step - 1) % 7;
    const int semitone = degree >= 0 ? kDegreeSemitones[degree] : 0;
    return static_cast<int16_t>(12 * octave + semitone + accidentalOffset(note.accidental));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/key_spelling.h"

namespace {

constexpr int kPitchIndexOfKey0 = -24;  // the converter plays pitchIndex + 24
// The degree (DO = 0 .. SI = 6) of each semitone of the octave, -1 for the
// black keys.
constexpr int kDegreeOfSemitone[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
constexpr int16_t kSharp = 1;
constexpr int16_t kFlat = 3;

}  // namespace

int keyInScoreRange(int key) {
    while (key < kLowestScoreKey)
        key += 12;
    while (key > kHighestScoreKey)
        key -= 12;
    return key;
}

Note noteForKey(int key, bool flats) {
    const int index = key + kPitchIndexOfKey0;
    const int octave = index / 12;  // 1 for the octave of step 1
    const int semitone = index % 12;
    int degree = kDegreeOfSemitone[semitone];
    Note note;
    if (degree < 0) {
        degree = kDegreeOfSemitone[flats ? semitone + 1 : semitone - 1];
        note.accidental = flats ? kFlat : kSharp;
    }
    note.step = static_cast<int16_t>((octave - 1) * 7 + degree + 1);
    return note;
}

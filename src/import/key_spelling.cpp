// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/key_spelling.h"

namespace {

constexpr int kPitchIndexOfKey0 = -24;  // the converter plays pitchIndex + 24
// The degree (DO = 0 .. SI = 6) of each semitone of the octave, -1 for the
// black keys.
constexpr int kDegreeOfSemitone[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
constexpr int16_t kSharp = 1;
constexpr int16_t kFlat = 3;
constexpr int16_t kDoubleFlat = 4;
constexpr int kLowestDo = 36;   // DO2, step 1
constexpr int kHighestDo = 96;  // DO7, step 36

}  // namespace

int keyInScoreRange(int key) {
    while (key < kLowestScoreKey)
        key += 12;
    while (key > kHighestScoreKey)
        key -= 12;
    return key;
}

Note noteForKey(int key, bool flats) {
    Note note;
    if (key < kLowestDo) {
        note.step = 1;
        note.accidental = key == kLowestDo - 1 ? kFlat : kDoubleFlat;
        return note;
    }
    if (key >= kHighestDo) {
        note.step = 36;
        note.accidental = key > kHighestDo ? kSharp : 0;
        return note;
    }
    const int index = key + kPitchIndexOfKey0;
    const int octave = index / 12;  // 1 for the octave of step 1
    const int semitone = index % 12;
    int degree = kDegreeOfSemitone[semitone];
    if (degree < 0) {
        degree = kDegreeOfSemitone[flats ? semitone + 1 : semitone - 1];
        note.accidental = flats ? kFlat : kSharp;
    }
    note.step = static_cast<int16_t>((octave - 1) * 7 + degree + 1);
    return note;
}

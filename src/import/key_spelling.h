// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI key as a note of the score: white keys as naturals, black keys as
// sharps or as flats, moved by octaves into the keys the editor can write,
// DO2 with a double flat (34) to DO7 with a sharp (97).

#include "core/note.h"

constexpr int kLowestScoreKey = 34;   // DO2 double flat, step 1
constexpr int kHighestScoreKey = 97;  // DO7 sharp, step 36

// The key moved by whole octaves into kLowestScoreKey..kHighestScoreKey.
int keyInScoreRange(int key);

// A note (rest 0, value 0) with the step and accidental of a key within the
// range: pitchIndex of it plus 24 is the key. Below DO2 the keys are DO2
// flat (35) and double flat (34); above SI6 they are DO7 (96) and DO7 sharp
// (97), whatever the key signature.
Note noteForKey(int key, bool flats);

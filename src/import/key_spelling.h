// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI key as a note of the score: white keys as naturals, black keys as
// sharps or as flats, moved by octaves into the editor's range DO2..DO7.

#include "core/note.h"

constexpr int kLowestScoreKey = 36;   // DO2, step 1
constexpr int kHighestScoreKey = 96;  // DO7, step 36

// The key moved by whole octaves into kLowestScoreKey..kHighestScoreKey.
int keyInScoreRange(int key);

// A note (rest 0, value 0) with the step and accidental of a key within the
// range: pitchIndex of it plus 24 is the key.
Note noteForKey(int key, bool flats);

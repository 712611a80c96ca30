// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tones the editor asks the speaker for when it plays a melody from its
// first note ("Suona" with the cursor on note 1), at the melody's tempo:
// the editor's own playback, run on a host that only keeps time and writes
// the tones down.

#include <span>
#include <vector>

#include "core/note.h"

struct MelodyTone {
    double startSeconds;  // the first tone starts at 0
    double endSeconds;
    int frequencyHz;  // 0 is silence
};

// elements: the header (tempo in value, clef in reserved) and the notes
// after it, at most 4,000 of them.
std::vector<MelodyTone> melodyTones(std::span<const Note> elements);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI key of a note: its semitone index + 24, so middle C is 60.

#include "core/note.h"

// An int rather than 16 bits: a damaged step can push the key far past 127,
// and the caller must see that to refuse it.
int midiKey(const Note& note);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Note entry: the note being composed is shown in a framed column at the
// cursor and changed with single keys until Enter stores it or Esc leaves it.

#include <cstdint>

#include "core/note.h"

// The Enter command of the edit loop: composes a note and, when confirmed,
// stores it at the cursor by the insert mode and advances the cursor. True
// when a note was stored.
bool enterNote();

// Runs note entry on the note in place; true for Enter, false for Esc.
bool noteEntry(int clef, Note& note, int16_t cursor);

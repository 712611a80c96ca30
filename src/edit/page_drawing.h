// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One page of the staff: the band, the clef and the notes of the cursor's
// page up to the first empty slot.

#include "core/note.h"

// Index of the first note of the cursor's page: 1, 9, 17, ...
int pageStart();
// Column number 1..8 of the cursor on its page.
int cursorColumn();

// Clears the band and draws the page. With a gap, the notes from the cursor
// on move one column right and at most seven notes are shown, leaving the
// cursor's column free for note entry.
void drawPage(bool gapAtCursor);

// The note under the cursor; an empty note on the slot after the last note.
Note noteAtCursor();

// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/deletions.h"

#include <algorithm>

#include "core/score_model.h"
#include "edit/edit_loop.h"

namespace {

// Moves the notes after index down over it and shortens the melody.
void removeNote(int index) {
    const int last = std::min<int>(score.noteCount, kMaxNotes);
    // Ascending order reads each note before it is overwritten: deleting 2 of 4 copies 3 to 2,
    // then 4 to 3.
    for (int n = index + 1; n <= last; ++n) {
        score.notes[static_cast<size_t>(n - 1)] = score.notes[static_cast<size_t>(n)];
    }
    score.noteCount = static_cast<int16_t>(std::max(score.noteCount - 1, 0));
    // The old last slot still holds a duplicate; the count must already be lowered for this to
    // clear it.
    clearAfterLast();
    editor.modified = true;
    markColumn = -1;
}

}  // namespace

void deleteBefore() {
    if (editor.cursor <= 1) {
        redrawWanted = false;
        return;
    }
    // Stepping back first leaves the cursor on the note that followed the deleted one.
    editor.cursor = static_cast<int16_t>(editor.cursor - 1);
    removeNote(editor.cursor);
}

void deleteAt() {
    if (editor.cursor > score.noteCount) {
        redrawWanted = false;
        return;
    }
    removeNote(editor.cursor);
}

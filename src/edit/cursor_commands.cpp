// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/cursor_commands.h"

#include <algorithm>

#include "core/score_model.h"
#include "edit/edit_loop.h"
#include "view/note_glyph.h"

namespace {

// Moves the cursor through the melody, with setCursor clamping each new position to 1..4000. A
// single step that cannot be made clears redrawWanted, so the edit loop skips one redraw. Page,
// Home and End moves set markColumn to -1 instead, which makes redrawView draw the whole page.
bool holdsNote(int index) {
    return index >= 0 && index <= kMaxNotes && score.notes[static_cast<size_t>(index)].step != 0;
}

void setCursor(int index) {
    editor.cursor = static_cast<int16_t>(std::clamp(index, 1, kMaxNotes));
}

}  // namespace

void keepCursorInRange() {
    setCursor(editor.cursor);
}

void moveRight() {
    const int cursor = editor.cursor;
    if (cursor <= score.noteCount && holdsNote(cursor) && cursor < kMaxNotes) {
        setCursor(cursor + 1);
    } else {
        redrawWanted = false;
    }
}

void moveLeft() {
    // The header's step of 0 stops the move at 1; a damaged header must not.
    const int cursor = editor.cursor;
    if (cursor > 1 && holdsNote(cursor - 1)) {
        setCursor(cursor - 1);
    } else {
        redrawWanted = false;
    }
}

void pageDown() {
    const int target = editor.cursor + kPageColumns;
    if (target < kMaxNotes) {
        // A page that would pass the end stops on the empty slot: from 17 with 20 notes the target
        // is 25, so the cursor goes to 21.
        setCursor(score.noteCount >= target ? target : score.noteCount + 1);
    }
    markColumn = -1;
}

void pageUp() {
    const int target = editor.cursor - kPageColumns;
    if (target <= 0) {
        setCursor(1);
    } else if (holdsNote(target)) {
        setCursor(target);
    }
    markColumn = -1;
}

void moveHome() {
    setCursor(1);
    markColumn = -1;
}

void moveEnd() {
    const int last = score.noteCount;
    // A full score has no empty slot, so the cursor stays on the last note.
    setCursor(last < kMaxNotes ? last + 1 : last);
    markColumn = -1;
}

void toggleInsert() {
    editor.insertMode = !editor.insertMode;
}

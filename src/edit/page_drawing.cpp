// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/page_drawing.h"

#include "core/score_model.h"
#include "view/note_glyph.h"
#include "view/staff.h"

// Works out which page of notes the cursor is on and draws it, stopping at the first empty slot.
// For cursor 10 the page starts at note 9.
int pageStart() {
    return editor.cursor - (editor.cursor - 1) % kPageColumns;
}

int cursorColumn() {
    return (editor.cursor - 1) % kPageColumns + 1;
}

void drawPage(bool gapAtCursor) {
    drawStaff(score.clef);
    const int first = pageStart();
    // The gap takes up one column, so one note fewer fits.
    const int shown = gapAtCursor ? kPageColumns - 1 : kPageColumns;
    int shift = 0;
    for (int i = 0; i < shown; ++i) {
        const int n = first + i;
        if (n > kMaxNotes || score.notes[static_cast<size_t>(n)].step == 0) {
            break;
        }
        if (gapAtCursor && n == editor.cursor) {
            // From the cursor on, notes move one column right, leaving the cursor's column free.
            shift = 1;
        }
        drawNote(score.clef, score.notes[static_cast<size_t>(n)], i + 1 + shift);
    }
}

Note noteAtCursor() {
    if (editor.cursor < 1 || editor.cursor > score.noteCount || editor.cursor > kMaxNotes) {
        return Note{};
    }
    return score.notes[static_cast<size_t>(editor.cursor)];
}

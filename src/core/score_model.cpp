// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score_model.h"

#include "edit/edit_loop.h"

// Holds the one score and editor state shared by the editor, and empties the melody or the slot
// just past its end.
Score score;
EditorState editor;

void newScore() {
    score.notes.fill(Note{});
    for (std::string& text : score.texts) {
        text.clear();
    }
    // The fill wiped the header too, so clef and tempo are written back.
    score.notes[0].reserved = score.clef;
    score.notes[0].value = score.tempo;
    score.noteCount = 0;
    editor.modified = false;
    editor.cursor = 1;
    markColumn = -1;  // the edit loop redraws the whole page
    editor.fileName.clear();
    editor.titleName.clear();
}

void clearAfterLast() {
    // With 4000 notes the next index, 4001, would lie outside the arrays.
    if (score.noteCount >= 0 && score.noteCount < kMaxNotes) {
        score.notes[static_cast<size_t>(score.noteCount + 1)] = Note{};
        score.texts[static_cast<size_t>(score.noteCount + 1)].clear();
    }
}

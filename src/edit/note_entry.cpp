// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/note_entry.h"

#include <string>

#include "core/score_model.h"
#include "edit/edit_loop.h"
#include "edit/entry_column.h"
#include "edit/page_drawing.h"
#include "play/playback.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "view/help_line.h"
#include "view/note_glyph.h"

namespace {

// Lets the user compose a note key by key and stores it in the score. enterNote picks the starting
// note, noteEntry loops over keys until Enter or Esc, and applyEntryKey changes the note and tells
// the loop whether to redraw the column. The work is done on editor.entryNote, so the score itself
// stays untouched until Enter.
constexpr int16_t kHighestStep = 36;
constexpr int16_t kLowestStep = 1;
constexpr int16_t kLongestValue = 1;
constexpr int16_t kShortestValue = 8;
constexpr int16_t kSharp = 1;
constexpr int16_t kNatural = 2;
constexpr int16_t kNone = 0;
constexpr int16_t kFlat = 3;
constexpr int16_t kDoubleFlat = 4;
constexpr int16_t kRestFlag = -1;

// One step down the order sharp, natural, none, flat, double flat.
int16_t accidentalDown(int16_t accidental) {
    // The stored codes do not run in pitch order (1, 2, 0, 3, 4 from sharp to double flat), so
    // each step is spelled out. Double flat is the bottom and stays as it is.
    switch (accidental) {
        case kSharp:
            return kNatural;
        case kNatural:
            return kNone;
        case kNone:
            return kFlat;
        case kFlat:
            return kDoubleFlat;
        default:
            return accidental;
    }
}

int16_t accidentalUp(int16_t accidental) {
    switch (accidental) {
        case kDoubleFlat:
            return kFlat;
        case kFlat:
            return kNone;
        case kNone:
            return kNatural;
        case kNatural:
            return kSharp;
        default:
            return accidental;
    }
}

enum class Outcome { Undecided, Confirmed, Cancelled };

// Carries out one key on the note; true when the column must be redrawn.
bool applyEntryKey(const std::string& key, Note& note, Outcome& outcome) {
    if (key == " ") {
        playNote(note);
        return false;
    }
    if (key == kKeyUp) {
        if (note.step < kHighestStep) {
            ++note.step;
            return true;
        }
        return false;
    }
    if (key == kKeyDown) {
        if (note.step > kLowestStep) {
            --note.step;
            return true;
        }
        return false;
    }
    if (key == kKeyRight) {
        // A larger value is a shorter note, so Right goes from 4, a quarter, to 5, an eighth.
        if (note.value < kShortestValue) {
            ++note.value;
            return true;
        }
        return false;
    }
    if (key == kKeyLeft) {
        if (note.value > kLongestValue) {
            --note.value;
            return true;
        }
        return false;
    }
    if (key == ".") {
        // Cycles through 0, 1, 2 and back to 0 dots.
        note.dots = static_cast<int16_t>(note.dots == 0 ? 1 : note.dots == 1 ? 2 : 0);
        return true;
    }
    if (key == "-") {
        note.accidental = accidentalDown(note.accidental);
        return true;
    }
    if (key == "+") {
        note.accidental = accidentalUp(note.accidental);
        return true;
    }
    if (key == "B") {
        note.accidental = kFlat;
        return true;
    }
    if (key == "#") {
        note.accidental = kSharp;
        return true;
    }
    if (key == "N") {
        note.rest = 0;
        return true;
    }
    if (key == "P") {
        note.rest = kRestFlag;
        return true;
    }
    if (key == kKeyIns) {
        editor.insertMode = !editor.insertMode;
        // The page drawing covers the framed column, so true is returned to have it drawn again.
        drawPage(editor.insertMode);
        return true;
    }
    if (key == kKeyEnter) {
        outcome = Outcome::Confirmed;
    } else if (key == kKeyEsc) {
        outcome = Outcome::Cancelled;
    }
    return false;
}

// Makes room at the cursor for one more note, unless the score is full.
void openSlotAtCursor() {
    if (score.noteCount >= kMaxNotes || !editor.insertMode) {
        return;
    }
    // Runs from the end so that no note is overwritten before it is copied: with 3 notes and the
    // cursor at 2, note 3 goes to 4, then 2 to 3. On the empty slot nothing moves and only the
    // count grows.
    for (int n = score.noteCount; n >= editor.cursor; --n) {
        score.notes[static_cast<size_t>(n + 1)] = score.notes[static_cast<size_t>(n)];
    }
    ++score.noteCount;
}

}  // namespace

bool noteEntry(int clef, Note& note, int16_t cursor) {
    drawHelpLine(2);
    // Columns count from 1, so cursor 10 is column 2 of the second page.
    const int column = (cursor - 1) % kPageColumns + 1;
    Outcome outcome = Outcome::Undecided;
    bool redraw = true;
    if (editor.insertMode) {
        drawPage(true);
    }
    while (outcome == Outcome::Undecided) {
        flushKeys();
        if (redraw) {
            drawEntryColumn(clef, note, column);
            redraw = false;
        }
        redraw = applyEntryKey(upperCaseKey(waitKey()), note, outcome);
    }
    return outcome == Outcome::Confirmed;
}

bool enterNote() {
    const Note& atCursor = score.notes[static_cast<size_t>(editor.cursor)];
    // Overwriting starts from the note under the cursor. Insert mode starts from the last composed
    // note, so similar notes can be entered in a row, and takes the one under the cursor only when
    // there is none yet.
    if ((editor.entryNote.step == 0 || !editor.insertMode) && atCursor.step != 0) {
        editor.entryNote = atCursor;
    }
    if (editor.entryNote.step == 0) {
        // DO4, a quarter note.
        editor.entryNote.step = 15;
        editor.entryNote.value = 4;
        editor.entryNote.dots = 0;
        editor.entryNote.accidental = 0;
        editor.entryNote.rest = 0;
    }

    // The note is edited in place, so changes stay in entryNote even after Esc.
    const bool confirmed = noteEntry(score.clef, editor.entryNote, editor.cursor);
    if (confirmed) {
        openSlotAtCursor();
        score.notes[static_cast<size_t>(editor.cursor)] = editor.entryNote;
        editor.modified = true;
        // Overwriting on the empty slot lengthens the melody: with 4 notes and the cursor at 5,
        // the count becomes 5.
        if (score.noteCount < editor.cursor) {
            score.noteCount = editor.cursor;
        }
        if (score.noteCount < kMaxNotes) {
            // A step of 0 marks the end at which drawPage stops.
            score.notes[static_cast<size_t>(score.noteCount + 1)].step = 0;
        }
        if (editor.cursor < kMaxNotes) {
            ++editor.cursor;
        }
    }
    // Entry has drawn over the page, so it is redrawn whole even after Esc.
    markColumn = -1;
    drawHelpLine(1);
    return confirmed;
}

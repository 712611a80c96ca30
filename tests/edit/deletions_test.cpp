// SPDX-License-Identifier: GPL-3.0-or-later
// Backspace and Del in the edit loop.
#include "edit/deletions.h"

#include <gtest/gtest.h>

#include "edit_fixture.h"

namespace {

// Puts a melody straight into the score, sends Backspace or Del through the edit loop, and checks
// notes, texts, cursor and screen. Del removes the note under the cursor and leaves the cursor
// alone; Backspace removes the note before it and steps back by one. In both cases the later notes
// move down one slot, and the slot after the new last note is emptied. keys() returns false
// throughout, as no script here contains the Esc that would end the loop.
const std::string kBs(1, kBackspace);

TEST_F(EditTest, DeletionsThatHaveNothingToDeleteChangeNothing) {
    struct Case {
        const char* what;
        std::string key;
        int cursor;
    };
    // At 1 there is no note before the cursor, and with three notes slot 4 holds nothing to
    // delete.
    for (const Case& c : {Case{"Backspace at 1", kBs, 1}, Case{"Del on the empty slot", kKeyDel, 4}}) {
        SCOPED_TRACE(c.what);
        startEditorOnly(host);
        melody(3);
        // A copy of the whole array, so a change in any slot would be noticed, not just one among
        // the three notes.
        const auto before = score.notes;
        editor.cursor = static_cast<int16_t>(c.cursor);
        EXPECT_FALSE(keys({c.key}));
        EXPECT_EQ(score.notes, before);
        EXPECT_EQ(score.noteCount, 3);
        EXPECT_EQ(editor.cursor, c.cursor);
        EXPECT_FALSE(editor.modified);
    }
}

TEST_F(EditTest, DeletingTheOnlyNoteLeavesAnEmptyScore) {
    struct Case {
        const char* what;
        std::string key;
        int cursor;
    };
    for (const Case& c : {Case{"Backspace on the empty slot", kBs, 2}, Case{"Del on the note", kKeyDel, 1}}) {
        SCOPED_TRACE(c.what);
        startEditorOnly(host);
        // Nearly all fields are non-zero, so a deletion that cleared only part of the slot would
        // fail the comparison with Note{}.
        score.notes[1] = Note{22, 3, 2, 4, -1, 5};
        score.noteCount = 1;
        editor.cursor = static_cast<int16_t>(c.cursor);
        EXPECT_FALSE(keys({c.key}));
        EXPECT_EQ(score.noteCount, 0);
        EXPECT_EQ(editor.cursor, 1);
        EXPECT_EQ(score.notes[1], Note{});
        EXPECT_TRUE(editor.modified);
        EXPECT_TRUE(columnEmpty(1));
    }
}

TEST_F(EditTest, DeletionsCloseTheGapAndLeaveTheTexts) {
    melody(6);
    for (int i = 1; i <= 7; ++i) {
        score.texts[static_cast<size_t>(i)] = "t" + std::to_string(i);
    }
    const auto before = score.notes;
    editor.cursor = 2;
    EXPECT_FALSE(keys({kKeyDel}));  // deletes note 2; the cursor shows the old note 3
    EXPECT_EQ(editor.cursor, 2);
    EXPECT_FALSE(keys({kBs}));  // deletes note 1
    EXPECT_EQ(editor.cursor, 1);
    EXPECT_EQ(score.noteCount, 4);
    for (int i = 1; i <= 4; ++i) {
        // Notes 1 and 2 are gone, so the old note 3 is now in slot 1 and the old note 6 in slot 4.
        EXPECT_EQ(score.notes[static_cast<size_t>(i)], before[static_cast<size_t>(i + 2)]) << i;
    }
    EXPECT_EQ(score.notes[5], Note{});
    // Each deletion empties the text of the new slot after the last note.
    EXPECT_EQ(score.texts[6], "");
    EXPECT_EQ(score.texts[5], "");
    // Texts stay with their slots and do not follow the notes. With six notes, the first deletion
    // clears text 6 and the second text 5; text 7 lies beyond both and survives.
    for (int i : {1, 2, 3, 4, 7}) {
        EXPECT_EQ(score.texts[static_cast<size_t>(i)], "t" + std::to_string(i));
    }
    // The page shows the notes where they now are.
    EXPECT_TRUE(headShown(1, before[3].step));
    EXPECT_TRUE(headShown(4, before[6].step));
    EXPECT_TRUE(columnEmpty(5));
}

TEST_F(EditTest, DeletingFromAFullScoreEmptiesSlot4000) {
    melody(kMaxNotes);
    score.texts[kMaxNotes] = "last";
    // Copied before the deletion, because the slot it comes from is emptied.
    const Note last = score.notes[kMaxNotes];
    editor.cursor = 1;
    EXPECT_FALSE(keys({kKeyDel}));
    EXPECT_EQ(score.noteCount, kMaxNotes - 1);
    EXPECT_EQ(score.notes[kMaxNotes - 1], last);
    EXPECT_EQ(score.notes[kMaxNotes], Note{});
    EXPECT_EQ(score.texts[kMaxNotes], "");

    // Backspace at 4000 on a full score deletes note 3999.
    melody(kMaxNotes);
    // On a full score 4000 is itself a note, not an empty slot, so note 4000 moves down to 3999
    // together with the cursor.
    editor.cursor = kMaxNotes;
    EXPECT_FALSE(keys({kBs}));
    EXPECT_EQ(editor.cursor, kMaxNotes - 1);
    EXPECT_EQ(score.notes[kMaxNotes - 1], last);
    EXPECT_EQ(score.notes[kMaxNotes], Note{});
}

}  // namespace

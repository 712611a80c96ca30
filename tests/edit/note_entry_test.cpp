// SPDX-License-Identifier: GPL-3.0-or-later
// Note entry: where it starts from, what its keys do to the note being
// composed, how Enter stores it, and what the insert-mode page shows.
#include "edit/note_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "edit_fixture.h"

namespace {

// Runs note entry directly on the note with the script; nullopt when the
// script ran out before Enter or Esc.
std::optional<bool> entry(HeadlessHost& host, Note& note, const std::vector<std::string>& script) {
    for (const std::string& k : script) {
        if (k.size() == 2 && k[0] == '\0') {
            host.extendedKey(static_cast<uint8_t>(k[1]));
        } else {
            host.text(k);
        }
    }
    try {
        return noteEntry(1, note, editor.cursor);
    } catch (const ScriptEnded&) {
        return std::nullopt;
    }
}

const std::string kEscKey(1, kEsc);

TEST_F(EditTest, FirstEntryAfterStartUpStoresDoFourQuarter) {
    host.text(std::string{kEsc, kEnter, kEnter});
    EXPECT_TRUE(runEditor(host).scriptEnded);
    EXPECT_EQ(score.notes[1], (Note{15, 4, 0, 0, 0, 0}));
    EXPECT_EQ(score.noteCount, 1);
    EXPECT_EQ(editor.cursor, 2);
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(score.notes[2], Note{});
    EXPECT_EQ(screenText(27, 2, 10, 7, 6), "INVIO=Edit");
}

TEST_F(EditTest, EntryKeysChangeTheNoteBeingComposed) {
    struct Case {
        const char* what;
        Note start;
        std::vector<std::string> keys;
        Note expected;
    };
    const Note sol{19, 4, 0, 0, 0, 0};
    const Case cases[] = {
        {"up and down walk the steps", sol, {kKeyUp, kKeyUp, kKeyUp, kKeyDown}, {21, 4, 0, 0, 0, 0}},
        {"up stops at DO7", {35, 4, 0, 0, 0, 0}, {kKeyUp, kKeyUp}, {36, 4, 0, 0, 0, 0}},
        {"down stops at DO2", {2, 4, 0, 0, 0, 0}, {kKeyDown, kKeyDown}, {1, 4, 0, 0, 0, 0}},
        {"right shortens to the 64th", {7, 7, 0, 0, 0, 0}, {kKeyRight, kKeyRight}, {7, 8, 0, 0, 0, 0}},
        {"left lengthens to the breve", {7, 2, 0, 0, 0, 0}, {kKeyLeft, kKeyLeft}, {7, 1, 0, 0, 0, 0}},
        {"dots cycle 0 1 2 0", sol, {".", ".", "."}, sol},
        {"two dots", sol, {".", "."}, {19, 4, 2, 0, 0, 0}},
        {"minus walks down to the double flat", {19, 4, 0, 1, 0, 0}, {"-", "-"}, {19, 4, 0, 0, 0, 0}},
        {"minus from none", sol, {"-", "-"}, {19, 4, 0, 4, 0, 0}},
        {"minus keeps the double flat", {19, 4, 0, 4, 0, 0}, {"-"}, {19, 4, 0, 4, 0, 0}},
        {"plus walks up", {19, 4, 0, 4, 0, 0}, {"+", "+", "+"}, {19, 4, 0, 2, 0, 0}},
        {"plus keeps the sharp", {19, 4, 0, 1, 0, 0}, {"+"}, {19, 4, 0, 1, 0, 0}},
        {"B and # in either case", sol, {"#", "b"}, {19, 4, 0, 3, 0, 0}},
        {"sharp", sol, {"B", "#"}, {19, 4, 0, 1, 0, 0}},
        {"P then N keeps the step", sol, {"p", kKeyUp, "N"}, {20, 4, 0, 0, 0, 0}},
        {"a rest", sol, {"P"}, {19, 4, 0, 0, -1, 0}},
        {"other keys do nothing", {19, 4, 0, 0, 0, 7}, {"x", "9", kKeyHome, kKeyDel}, {19, 4, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEditorOnly(host);
        Note note = c.start;
        std::vector<std::string> script = c.keys;
        script.push_back(kEscKey);
        EXPECT_EQ(entry(host, note, script), false);
        EXPECT_EQ(note, c.expected);
        EXPECT_EQ(score.noteCount, 0);
    }
}

TEST_F(EditTest, OverwriteStartsFromTheNoteUnderTheCursorAndReplacesIt) {
    melody(5);
    editor.entryNote = Note{30, 7, 0, 0, 0, 0};  // last composed; ignored here
    editor.cursor = 3;
    const Note third = score.notes[3];
    EXPECT_FALSE(keys({std::string(1, kEnter), kKeyUp, std::string(1, kEnter)}));
    EXPECT_EQ(score.notes[3], (Note{static_cast<int16_t>(third.step + 1), 4, 0, 0, 0, 0}));
    EXPECT_EQ(score.noteCount, 5);
    EXPECT_EQ(editor.cursor, 4);
    EXPECT_EQ(score.notes[4], quarter(kSpaceSteps[3]));
    EXPECT_EQ(score.notes[6], Note{});
}

TEST_F(EditTest, InsertModePageLeavesAGapForTheEntryColumn) {
    melody(5);
    editor.insertMode = true;
    editor.entryNote = Note{27, 4, 0, 3, 0, 0};  // LA5 flat, from an earlier entry
    editor.cursor = 3;
    EXPECT_FALSE(keys({std::string(1, kEnter)}));  // the script ends inside note entry

    EXPECT_TRUE(headShown(1, kSpaceSteps[0]));
    EXPECT_TRUE(headShown(2, kSpaceSteps[1]));
    EXPECT_TRUE(columnEmpty(3));
    for (int column = 4; column <= 6; ++column) {
        EXPECT_TRUE(headShown(column, kSpaceSteps[column - 2])) << column;
    }
    EXPECT_TRUE(columnEmpty(7));
    EXPECT_TRUE(columnEmpty(8));

    // Entry column 3: screen x 271..327 in the staff background, green sides
    // just outside, the white band frame back over its top and bottom.
    const int left = 60 * 3 + 91;
    const int right = 60 * 3 + 147;
    EXPECT_EQ(pixelAt(left - 1, 100), 2);
    EXPECT_EQ(pixelAt(right + 1, 100), 2);
    EXPECT_EQ(pixelAt(left - 2, 100), 7);
    EXPECT_EQ(pixelAt(300, 9), 15);
    EXPECT_EQ(pixelAt(300, 191), 15);
    EXPECT_EQ(pixelAt(left + 2, 10 + 55), 0);  // top staff line across the column
    EXPECT_EQ(pixelAt(left + 2, 10 + 119), 0);
    EXPECT_EQ(pixelAt(left + 2, 10 + 63), 7);
    // The entry note in it (P = 6, above the staff) and on the status line.
    EXPECT_EQ(pixelAt(bandScreenX(columnCentreX(3)), bandScreenY(staffPositionY(6))), 0);
    EXPECT_EQ(screenText(26, 16, 12, 7, 0), "Nota: LA b  ");
    EXPECT_EQ(screenText(27, 2, 12, 7, 6), "INVIO=Conf. ");
    EXPECT_EQ(score.noteCount, 5);  // nothing stored yet
}

TEST_F(EditTest, InsertModePageShowsAtMostSevenNotes) {
    // Eight notes on the page; the last carries a double flat, whose left
    // flat would reach band x 631 if the note were drawn one column past 8.
    melody(8);
    score.notes[8].accidental = 4;
    const int y = staffPositionY(clefBase(1) - score.notes[8].step);
    editor.insertMode = true;
    editor.entryNote = quarter(kSpaceSteps[0]);
    editor.cursor = 1;
    EXPECT_FALSE(keys({std::string(1, kEnter)}));
    for (int column = 2; column <= 8; ++column) {
        EXPECT_TRUE(headShown(column, score.notes[static_cast<size_t>(column - 1)].step)) << column;
    }
    for (int bandY = y - 18; bandY <= y + 6; ++bandY) {
        if ((bandY + 9) % 16 == 0) {
            continue;  // a staff line
        }
        for (int bandX = 631; bandX <= 639; ++bandX) {
            EXPECT_EQ(pixelAt(bandScreenX(bandX), bandScreenY(bandY)), 7) << bandX << "," << bandY;
        }
    }
}

TEST_F(EditTest, EntryColumnReplacesTheNoteUnderTheCursor) {
    melody(5);
    editor.cursor = 3;
    const int oldStep = score.notes[3].step;
    const int left = 60 * 3 + 91;
    const int right = 60 * 3 + 147;
    // Overwrite mode: the page stays, the column is cleared and shows the
    // note as it is changed.
    EXPECT_FALSE(keys({std::string(1, kEnter), kKeyUp, kKeyUp}));
    EXPECT_FALSE(headShown(3, oldStep));
    EXPECT_TRUE(headShown(3, oldStep + 2));
    EXPECT_TRUE(headShown(2, score.notes[2].step));
    EXPECT_TRUE(headShown(4, score.notes[4].step));
    // The column spans screen y 10..190 inside its green sides.
    for (int y : {10, 100, 190}) {
        EXPECT_EQ(pixelAt(left - 1, y), 2) << y;
        EXPECT_EQ(pixelAt(right + 1, y), 2) << y;
        EXPECT_EQ(pixelAt(left, y), 7) << y;
    }
    EXPECT_EQ(pixelAt(left - 1, 9), 15);
    EXPECT_EQ(pixelAt(right + 1, 191), 15);
    EXPECT_EQ(pixelAt(left - 1, 192), 0);
    EXPECT_EQ(pixelAt(right, 10 + 103), 0);  // staff line 2 reaches the right edge
}

TEST_F(EditTest, InsertStoresAtTheCursorAndTextsStayAtTheirIndex) {
    melody(5);
    for (int i = 1; i <= 6; ++i) {
        score.texts[static_cast<size_t>(i)] = "text " + std::to_string(i);
    }
    const auto before = score.notes;
    editor.insertMode = true;
    editor.entryNote = Note{27, 5, 1, 0, 0, 0};
    editor.cursor = 3;
    EXPECT_FALSE(keys({std::string(1, kEnter), std::string(1, kEnter)}));
    EXPECT_EQ(score.noteCount, 6);
    EXPECT_EQ(editor.cursor, 4);
    EXPECT_EQ(score.notes[3], (Note{27, 5, 1, 0, 0, 0}));
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(score.notes[static_cast<size_t>(i + 1)], before[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(score.notes[7].step, 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(score.texts[static_cast<size_t>(i)], "text " + std::to_string(i));
    }
    // On the empty slot an insertion appends.
    editor.cursor = 7;
    EXPECT_FALSE(keys({std::string(1, kEnter), kKeyUp, std::string(1, kEnter)}));
    EXPECT_EQ(score.noteCount, 7);
    EXPECT_EQ(score.notes[7], (Note{28, 5, 1, 0, 0, 0}));
    EXPECT_EQ(editor.cursor, 8);
    EXPECT_TRUE(editor.modified);
}

TEST_F(EditTest, InsertOnAFullScoreOverwrites) {
    melody(kMaxNotes);
    const auto before = score.notes;
    editor.insertMode = true;
    editor.entryNote = Note{30, 6, 0, 0, 0, 0};
    for (int cursor : {4000, 77}) {
        editor.cursor = static_cast<int16_t>(cursor);
        EXPECT_FALSE(keys({std::string(1, kEnter), std::string(1, kEnter)}));
        EXPECT_EQ(score.noteCount, kMaxNotes);
        EXPECT_EQ(score.notes[static_cast<size_t>(cursor)], (Note{30, 6, 0, 0, 0, 0}));
        EXPECT_EQ(score.notes[static_cast<size_t>(cursor - 1)], before[static_cast<size_t>(cursor - 1)]);
        if (cursor < kMaxNotes) {
            EXPECT_EQ(score.notes[static_cast<size_t>(cursor + 1)], before[static_cast<size_t>(cursor + 1)]);
        }
        EXPECT_EQ(editor.cursor, cursor == 4000 ? 4000 : cursor + 1);
    }
}

TEST_F(EditTest, EscKeepsTheComposedNoteButNotTheScore) {
    melody(2);
    const auto before = score.notes;
    editor.insertMode = true;
    editor.entryNote = Note{20, 3, 0, 0, 0, 0};
    editor.cursor = 1;
    EXPECT_FALSE(keys({std::string(1, kEnter), kKeyUp, kKeyUp, kEscKey}));
    EXPECT_EQ(score.notes, before);
    EXPECT_EQ(score.noteCount, 2);
    EXPECT_EQ(editor.cursor, 1);
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(editor.entryNote, (Note{22, 3, 0, 0, 0, 0}));

    // Insert mode starts from the changed note, not from the one under the cursor.
    EXPECT_FALSE(keys({std::string(1, kEnter), std::string(1, kEnter)}));
    EXPECT_EQ(score.notes[1], (Note{22, 3, 0, 0, 0, 0}));
    EXPECT_EQ(score.noteCount, 3);
}

TEST_F(EditTest, InsDuringEntryRedrawsThePageAndTheModeStays) {
    melody(5);
    editor.cursor = 3;
    // Overwrite first: the page stays as the edit loop drew it.
    EXPECT_FALSE(keys({std::string(1, kEnter)}));
    EXPECT_TRUE(headShown(4, kSpaceSteps[3]));
    EXPECT_FALSE(keys({std::string(1, kEnter), kKeyIns}));
    EXPECT_TRUE(editor.insertMode);
    EXPECT_TRUE(headShown(4, kSpaceSteps[2]));  // note 3 moved right of the gap
    EXPECT_EQ(screenText(26, 1, 14, 15, 4), " INSERIMENTO  ");
    // Back to overwrite: every note in its own column again.
    EXPECT_FALSE(keys({std::string(1, kEnter), kKeyIns}));
    EXPECT_FALSE(editor.insertMode);
    EXPECT_TRUE(headShown(4, kSpaceSteps[3]));
    EXPECT_TRUE(headShown(5, kSpaceSteps[4]));

    // Enter uses the mode in force when it is pressed.
    EXPECT_FALSE(keys({std::string(1, kEnter), kKeyIns, std::string(1, kEnter)}));
    EXPECT_TRUE(editor.insertMode);
    EXPECT_EQ(score.noteCount, 6);
    EXPECT_EQ(score.notes[3], score.notes[4]);  // the copy of note 3 went in before it
}

TEST_F(EditTest, SpaceInEntryPlaysTheComposedNoteOnly) {
    score.tempo = 90;
    editor.cursor = 1;
    Note note{20, 4, 0, 1, 0, 0};  // LA4 sharp
    EXPECT_EQ(entry(host, note, {kKeyUp, " ", kEscKey}), false);
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_EQ(host.tones()[0].frequencyHz, 523);  // SI4 sharp sounds as DO5
    EXPECT_EQ(host.tones()[1].frequencyHz, 0);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The edit loop: cursor moves, paging, page redraws and the Space key,
// driven by scripted keys.
#include "edit/edit_loop.h"

#include <gtest/gtest.h>

#include "edit/cursor_commands.h"
#include "edit_fixture.h"
#include "play/playback.h"

namespace {

// Places the cursor in a known melody, runs the edit loop or a single move, and compares cursor,
// marks and pixels with what is expected. The view shows pages of eight slots, and the cursor may
// stand on any note or on the empty slot after the last one, up to slot 4000. A move within a page
// redraws just the marks, while one that changes the page repaints the band. Timed keys on the
// host's own clock cover the Space preview, so tones that last seconds or minutes can be checked
// against that clock.
const std::string kPgDn = kKeyPgDn;
const std::string kPgUp = kKeyPgUp;

TEST_F(EditTest, PageDownWithTenNotesGoesToTheEmptySlotAndShowsItsPage) {
    melody(10);
    editor.cursor = 5;
    EXPECT_FALSE(keys({kPgDn}));
    // 5 + 8 = 13 lies past the empty slot, so the cursor stops at 11.
    EXPECT_EQ(editor.cursor, 11);
    // markColumn counts from 0: slot 11 is the third on the page that starts at 9, hence 2.
    EXPECT_EQ(markColumn, 2);
    // The page of 9 to 16: notes 9 and 10, then nothing.
    EXPECT_TRUE(headShown(1, score.notes[9].step));
    EXPECT_TRUE(headShown(2, score.notes[10].step));
    for (int column = 3; column <= 8; ++column) {
        EXPECT_TRUE(columnEmpty(column)) << column;
    }
    // The marks point at column 3.
    EXPECT_EQ(pixelAt(bandScreenX(columnCentreX(3)), 3), 2);
    EXPECT_EQ(pixelAt(bandScreenX(columnCentreX(1)), 3), 0);

    EXPECT_FALSE(keys({kPgUp}));
    // 11 - 8 = 3, so a full page back is possible here, unlike in the next step.
    EXPECT_EQ(editor.cursor, 3);
    EXPECT_TRUE(headShown(3, score.notes[3].step));
    EXPECT_FALSE(keys({kPgUp}));
    EXPECT_EQ(editor.cursor, 1);  // 3 - 8 is below 1
}

TEST_F(EditTest, CursorStaysWithinTheScoreAtItsEnd) {
    struct Case {
        const char* what;
        int noteCount;
        int cursor;
        std::string key;
        int expected;
    };
    // PgDn adds 8 and stops at the empty slot if that comes first, but it makes no move at all
    // when the sum is 4000 or more: 3991 goes to 3999, while 3992 stays. Right and End can reach
    // 4000, whether it is the last note or the empty slot. PgUp subtracts 8 and stops at 1.
    const Case cases[] = {
        {"PgDn at 3995 would reach 4003", 4000, 3995, kKeyPgDn, 3995},
        {"PgDn at 3991 reaches 3999", 4000, 3991, kKeyPgDn, 3999},
        {"PgDn at 3991 reaches the last of 3999 notes", 3999, 3991, kKeyPgDn, 3999},
        {"PgDn at 3991 reaches the empty slot after 3998 notes", 3998, 3991, kKeyPgDn, 3999},
        {"PgDn at 3992 would reach 4000", 4000, 3992, kKeyPgDn, 3992},
        {"PgDn at 3992 would reach the empty slot 4000", 3999, 3992, kKeyPgDn, 3992},
        {"PgDn at 3993", 4000, 3993, kKeyPgDn, 3993},
        {"PgDn on the empty slot 3993", 3992, 3993, kKeyPgDn, 3993},
        {"PgDn at 4000", 4000, 4000, kKeyPgDn, 4000},
        {"PgDn on the empty slot 4000", 3999, 4000, kKeyPgDn, 4000},
        {"PgUp at 3991", 4000, 3991, kKeyPgUp, 3983},
        {"PgUp at 3992", 3999, 3992, kKeyPgUp, 3984},
        {"PgUp from the empty slot 3993", 3992, 3993, kKeyPgUp, 3985},
        {"PgUp from the empty slot 4000", 3999, 4000, kKeyPgUp, 3992},
        {"PgUp at 9 reaches 1", 20, 9, kKeyPgUp, 1},
        {"PgUp at 8 would reach 0", 20, 8, kKeyPgUp, 1},
        {"End on a full score", 4000, 17, kKeyEnd, 4000},
        {"Right at 4000", 4000, 4000, kKeyRight, 4000},
        {"End below a full score", 3999, 2, kKeyEnd, 4000},
        {"Right onto the empty slot", 3999, 3999, kKeyRight, 4000},
        {"Home", 4000, 3333, kKeyHome, 1},
        {"PgUp at 4000", 4000, 4000, kKeyPgUp, 3992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEditorOnly(host);
        melody(c.noteCount);
        editor.cursor = static_cast<int16_t>(c.cursor);
        EXPECT_FALSE(keys({c.key}));
        EXPECT_EQ(editor.cursor, c.expected);
    }
}

TEST_F(EditTest, EmptyScoreKeepsTheCursorOnItsOnlySlot) {
    for (const std::string& key : {kKeyRight, kKeyLeft, kKeyDel, kKeyBackspace, kKeyEnd, kKeyPgDn, kKeyPgUp}) {
        // The last byte identifies the key in both forms, since an extended key has a zero as its
        // first byte.
        SCOPED_TRACE(static_cast<int>(key.back()));
        // The real editor: Esc in the command menu opens the edit loop.
        host.key(kEsc);
        // Two-byte keys go in as scan codes; Backspace is a single character and is sent as text.
        if (key.size() == 2) {
            host.extendedKey(static_cast<uint8_t>(key[1]));
        } else {
            host.text(key);
        }
        EXPECT_TRUE(runEditor(host).scriptEnded);
        EXPECT_EQ(editor.cursor, 1);
        EXPECT_EQ(score.noteCount, 0);
        EXPECT_FALSE(editor.modified);
        EXPECT_EQ(score.notes[1], Note{});
    }
}

TEST_F(EditTest, RightAndLeftAcrossAPageEdgeRedrawThePage) {
    melody(10);
    // 8 is the last slot of the first page, so one step right changes the page.
    editor.cursor = 8;
    EXPECT_FALSE(keys({kKeyRight}));
    EXPECT_EQ(editor.cursor, 9);
    EXPECT_TRUE(headShown(1, score.notes[9].step));
    EXPECT_TRUE(columnEmpty(3));  // note 3 is gone with its page

    EXPECT_FALSE(keys({kKeyLeft}));
    EXPECT_EQ(editor.cursor, 8);
    EXPECT_TRUE(headShown(3, score.notes[3].step));
    EXPECT_TRUE(headShown(8, score.notes[8].step));
}

TEST_F(EditTest, MovesInsideAPageOnlyMoveTheMarks) {
    melody(10);
    editor.cursor = 4;
    markColumn = -1;
    redrawView();
    // Paint over the band; a page redraw would paint it back.
    resetWorldWindow();
    resetViewport();
    fillRect(100, 60, 120, 80, 5);
    struct Step {
        void (*move)();
        int cursor;
    };
    // 4 to 5, back to 4 and on to 3: each of these slots is on the page of 1 to 8, so the painted
    // patch has to survive.
    for (const Step& s : {Step{moveRight, 5}, Step{moveLeft, 4}, Step{moveLeft, 3}}) {
        s.move();
        redrawView();
        EXPECT_EQ(editor.cursor, s.cursor);
        EXPECT_EQ(markColumn, s.cursor - 1);
        EXPECT_EQ(pixelAt(110, 70), 5);
        EXPECT_EQ(pixelAt(bandScreenX(columnCentreX(s.cursor)), 3), 2);
    }
    // A request for a full redraw repaints the band.
    pageDown();
    redrawView();
    // The patch has given way to the band's background, colour 7: from 3 the page down led to slot
    // 11 on the next page.
    EXPECT_EQ(pixelAt(110, 70), 7);
}

TEST_F(EditTest, MovesThatCannotBeMadeAskForNoRedraw) {
    melody(3);
    struct Case {
        void (*move)();
        int cursor;
    };
    // 1 has nothing to its left, and with three notes 4 is the empty slot, the furthest right the
    // cursor may go.
    for (const Case& c : {Case{moveLeft, 1}, Case{moveRight, 4}}) {
        editor.cursor = static_cast<int16_t>(c.cursor);
        // Set beforehand, so the check shows that a refused move clears the request and does not
        // merely leave it unset.
        redrawWanted = true;
        c.move();
        EXPECT_FALSE(redrawWanted);
        EXPECT_EQ(editor.cursor, c.cursor);
    }
    melody(kMaxNotes);
    editor.cursor = kMaxNotes;
    redrawWanted = true;
    moveRight();
    EXPECT_FALSE(redrawWanted);
}

TEST_F(EditTest, DamagedStateNeverMovesTheCursorOutOfRange) {
    melody(5);
    // Left at slot 1 has to be stopped by the position; a test for a note in the slot before would
    // be misled by this header.
    score.notes[0].step = 9;  // a header that looks like a note
    editor.cursor = 1;
    EXPECT_FALSE(keys({kKeyLeft}));
    EXPECT_EQ(editor.cursor, 1);

    for (int16_t damaged : {int16_t{0}, int16_t{-7}, int16_t{4321}}) {
        editor.cursor = damaged;
        // An empty script is enough: the cursor must be back in range by the time the loop first
        // asks for a key.
        EXPECT_FALSE(keys({}));
        EXPECT_GE(editor.cursor, 1);
        EXPECT_LE(editor.cursor, kMaxNotes);
    }
    // One slot past a count of -3 would be -2, so End must settle on 1.
    score.noteCount = -3;
    editor.cursor = 1;
    EXPECT_FALSE(keys({kKeyEnd}));
    EXPECT_EQ(editor.cursor, 1);
}

TEST_F(EditTest, SpacePlaysTheNoteAndDropsKeysTypedWhileItSounds) {
    score.tempo = 30;
    score.notes[1] = Note{15, 2, 0, 0, 0, 0};  // a whole note: 8 seconds at 30
    score.notes[2] = quarter(20);
    score.noteCount = 2;
    editor.cursor = 1;
    host.key(' ');
    // The three keys arrive at 2, 3 and 5 seconds, while the tone still sounds. If they were kept,
    // Del or Backspace would remove a note and Right would move the cursor past 2.
    host.at(2.0).extendedKey(kScanDel);
    host.at(3.0).key(kBackspace);
    host.at(5.0).extendedKey(kScanRight);
    EXPECT_FALSE(runEditLoop());
    // The keys were read and discarded, not left waiting in the script.
    EXPECT_TRUE(host.scriptDone());
    EXPECT_EQ(editor.cursor, 2);  // Space's own move only
    EXPECT_EQ(score.noteCount, 2);
    EXPECT_EQ(score.notes[1].step, 15);
    EXPECT_FALSE(editor.modified);
    ASSERT_FALSE(host.tones().empty());
    EXPECT_EQ(host.tones().front().frequencyHz, 262);
    // The tone ends one tick of the PC timer, at 18.2 per second, before the full note length:
    // about 7.945 of the 8 seconds.
    EXPECT_NEAR(host.tones().front().lengthSeconds, 8.0 - 1.0 / 18.2, 1e-3);
}

TEST_F(EditTest, EscEndsAMinuteLongSpacePreviewAndTheEditorAnswersAgain) {
    score.tempo = 1;  // a damaged file's tempo: a quarter note lasts a minute
    melody(2);
    editor.cursor = 1;
    host.key(' ');
    host.at(2.0).key(kEsc);
    host.extendedKey(kScanLeft);
    EXPECT_FALSE(runEditLoop());  // the Esc ended the tone, not the loop
    EXPECT_TRUE(host.scriptDone());
    EXPECT_EQ(editor.cursor, 1);  // Space moved on, Left came back
    // Asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_FALSE(host.tones().empty());
    EXPECT_TRUE(host.tones().front().cut);
    EXPECT_NEAR(host.tones().front().lengthSeconds, 2.0, 0.03);
    // The host's clock shows that the rest of the minute was not waited out after the cut.
    EXPECT_LT(host.nowSeconds(), 3.0);
}

TEST_F(EditTest, SpaceOnTheEmptySlotSoundsNothingAndStays) {
    melody(2);
    editor.cursor = 3;
    EXPECT_FALSE(keys({" "}));
    EXPECT_EQ(editor.cursor, 3);
    for (const ToneRecord& tone : host.tones()) {
        // Records may exist for the empty slot, but each must be silent, with either no frequency
        // or no length.
        EXPECT_TRUE(tone.frequencyHz == 0 || tone.lengthSeconds == 0.0);
    }
}

TEST_F(EditTest, EscEndsTheLoopAndOtherKeysDoNothing) {
    melody(4);
    editor.cursor = 2;
    // True needs the Esc at the end; the keys before it must neither end the loop nor change
    // anything.
    EXPECT_TRUE(keys({"x", "7", std::string{kKeyUp}, std::string(1, kEsc)}));
    EXPECT_EQ(editor.cursor, 2);
    EXPECT_EQ(score.noteCount, 4);
    EXPECT_FALSE(editor.modified);
}

TEST_F(EditTest, StartingTheLoopClearsOnlyTheWorkingArea) {
    melody(2);
    resetWorldWindow();
    resetViewport();
    // Fills everything from row 200 down with one colour, so each pixel the loop does not write
    // keeps it.
    fillRect(0, 200, kScreenWidth - 1, kScreenHeight - 1, 5);
    EXPECT_FALSE(keys({}));
    // Screen rows 200..399, the whole width, turn black.
    for (auto [x, y] : {std::pair{0, 200}, {639, 200}, {0, 399}, {639, 399}, {320, 300}}) {
        EXPECT_EQ(pixelAt(x, y), 0) << x << "," << y;
    }
    // Below it only the status and help lines are written: column 15 and
    // columns 71..80 of the status line, and the rows under the help line,
    // keep what was there.
    EXPECT_EQ(pixelAt(8 * 14 + 3, 400), 5);
    EXPECT_EQ(pixelAt(8 * 79 + 3, 408), 5);
    // Row 27, the help line, covers 416 to 431, so 432 is the first pixel row below it.
    EXPECT_EQ(pixelAt(320, 432), 5);
    EXPECT_EQ(pixelAt(320, kScreenHeight - 1), 5);
}

TEST_F(EditTest, InsTogglesTheModeShownOnTheStatusLine) {
    melody(2);
    EXPECT_FALSE(keys({kKeyIns}));
    EXPECT_TRUE(editor.insertMode);
    // Both mode texts are 14 cells wide, so each one fully covers the other. The background
    // differs too: red for insertion, green for overwriting.
    EXPECT_EQ(screenText(26, 1, 14, 15, 4), " INSERIMENTO  ");
    // A second run of the loop: the mode is kept in editor and survives leaving the loop, so Ins
    // now switches it off.
    EXPECT_FALSE(keys({kKeyIns}));
    EXPECT_FALSE(editor.insertMode);
    EXPECT_EQ(screenText(26, 1, 14, 15, 2), "SOVRASCRITTURA");
}

}  // namespace

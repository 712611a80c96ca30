// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the built-in tables, the empty score and the title screen.

#include <gtest/gtest.h>

#include "core/builtin_tables.h"
#include "core/hex_text.h"
#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "support/editor_harness.h"

namespace {

// Starts the editor on the headless host and checks what it leaves in the global tables, menus,
// score and screen before a key is read. The fixture's SetUp does that start for each test, so
// tests that change the score begin from the same state. Two of them go on to call newScore() and
// clearAfterLast(), which bring the score, or one slot of it, back to empty. Screen checks use
// pixels for the ellipse and character cells, counted from 1, for the texts.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override { startEditorOnly(host); }
    HeadlessHost host;
};

// Decoding needs the &H prefix, in either case, and stops at the first pair that is not two hex
// digits. "&H123" gives 12 and drops the lone 3; "&H0G12" fails on its first pair, so the 12
// behind it is never reached.
TEST(HexText, DecodesPairsUntilTheFirstBadOne) {
    EXPECT_EQ(hexTextToBytes("&H0D"), std::string("\x0D"));
    EXPECT_EQ(hexTextToBytes("&h1b"), std::string("\x1B"));
    EXPECT_EQ(hexTextToBytes("&H123"), std::string("\x12"));
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // end after \x02.
    EXPECT_EQ(hexTextToBytes("&H02003F  Tasti funzione"), std::string("\x02\x00\x3F", 3));
    EXPECT_EQ(hexTextToBytes("&H0G12"), std::string());
    EXPECT_EQ(hexTextToBytes("0D"), std::string());
}

TEST_F(StartUp, KeyTableHoldsTheKeysAndEmptyEntries) {
    EXPECT_EQ(KeyTable[1], "\x0D");
    EXPECT_EQ(KeyTable[2], "\x1B");
    // Extended keys are two bytes, a zero and then the scan code, so the expected string needs its
    // length given as well.
    EXPECT_EQ(KeyTable[3], std::string("\x00\x48", 2));
    EXPECT_EQ(KeyTable[19], std::string("\x00\x0F", 2));
    EXPECT_EQ(KeyTable[20], "");
    EXPECT_EQ(KeyTable[25], std::string("\x00\x3F", 2));  // the line with the comment
    EXPECT_EQ(KeyTable[30], std::string("\x00\x44", 2));
    // Entries without a key are empty strings, not missing ones, so the table can still be indexed
    // there.
    for (int entry = 31; entry <= 34; ++entry) {
        EXPECT_EQ(KeyTable[static_cast<size_t>(entry)], "") << entry;
    }
}

TEST_F(StartUp, FrequencyTableMatchesItsListing) {
    EXPECT_EQ(FrequencyTable[0], 33);
    // Entries are semitones: from 36, middle C at 262 Hz, nine steps up lead to 45, the A at 440
    // Hz.
    EXPECT_EQ(FrequencyTable[36], 262);
    EXPECT_EQ(FrequencyTable[45], 440);
    EXPECT_EQ(FrequencyTable[94], 7512);
    EXPECT_EQ(FrequencyTable[108], 16863);
    // The entry after the last tone is 0.
    EXPECT_EQ(FrequencyTable[109], 0);
}

TEST_F(StartUp, MenusAreBuiltWithNumberedLabels) {
    EXPECT_EQ(menuItems[0][1], " 1 - Chiave ");
    EXPECT_EQ(menuItems[0][6], " 6 - Uscita ");
    // An asterisk follows the last item as an end mark: entry 7 in the menu of six, entry 9 in the
    // menu of eight. Items count from 1.
    EXPECT_EQ(menuItems[0][7], "*");
    EXPECT_EQ(menuItems[1][8], " 8 - Do - Soprano ");
    EXPECT_EQ(menuItems[1][9], "*");
    EXPECT_EQ(menuItems[2][2], " 2 - Salvataggio ");
    EXPECT_EQ(menus[0].column, 29);
    EXPECT_EQ(menus[0].row, 15);
    EXPECT_EQ(menus[1].column, 6);
    EXPECT_EQ(menus[2].row, 18);
    EXPECT_EQ(menus[1].currentItem, 1);
    // The title is padded to the full 80 columns, so writing it covers the whole row.
    EXPECT_EQ(menus[0].title.size(), 80u);
    EXPECT_EQ(menus[0].title.substr(0, 27), "Menu principale - Esc=Edit ");
    EXPECT_EQ(menus[3].column, 0);  // no fourth menu
}

TEST_F(StartUp, ScoreIsEmptyWithClefAndTempoInTheHeader) {
    // In the header record the second field is the tempo, 90, and the last one the clef, 1.
    EXPECT_EQ(score.notes[0], (Note{0, 90, 0, 0, 0, 1}));
    EXPECT_EQ(score.notes[1], Note{});
    EXPECT_EQ(score.noteCount, 0);
    EXPECT_EQ(editor.cursor, 1);
    EXPECT_FALSE(editor.modified);
    EXPECT_FALSE(editor.insertMode);
    // New notes start out as quarters: the length value 4 is a quarter note.
    EXPECT_EQ(editor.entryNote, (Note{0, 4, 0, 0, 0, 0}));
    EXPECT_TRUE(editor.fileName.empty());
}

TEST_F(StartUp, NewScoreKeepsClefAndTempoAndEmptiesTexts) {
    // Only score.clef and score.tempo are set, not notes[0], so the header expected below shows
    // that newScore() writes it afresh from these two.
    score.clef = 6;
    score.tempo = 120;
    score.noteCount = 2;
    score.notes[1] = Note{15, 4, 0, 0, 0, 0};
    score.texts[3] = "ABC";
    editor.modified = true;
    editor.fileName = "SONG";
    newScore();
    EXPECT_EQ(score.notes[0], (Note{0, 120, 0, 0, 0, 6}));
    EXPECT_EQ(score.notes[1], Note{});
    EXPECT_TRUE(score.texts[3].empty());
    EXPECT_EQ(score.noteCount, 0);
    EXPECT_FALSE(editor.modified);
    EXPECT_TRUE(editor.fileName.empty());
}

TEST_F(StartUp, ClearAfterLastEmptiesOnlyTheSlotAfterTheLastNote) {
    // With two notes the slot to clear is 3. The text in slot 4 shows that nothing further on is
    // touched.
    score.noteCount = 2;
    score.notes[3] = Note{5, 5, 0, 0, 0, 0};
    score.texts[3] = "X";
    score.texts[4] = "Y";
    clearAfterLast();
    EXPECT_EQ(score.notes[3], Note{});
    EXPECT_TRUE(score.texts[3].empty());
    EXPECT_EQ(score.texts[4], "Y");
    score.noteCount = kMaxNotes;
    score.notes[kMaxNotes] = Note{1, 1, 0, 0, 0, 0};
    clearAfterLast();  // a full score has no slot after its last note
    EXPECT_EQ(score.notes[kMaxNotes], (Note{1, 1, 0, 0, 0, 0}));
}

// The points fit an ellipse centred on 320,100 with radii of 300 and 75: 320 - 300 = 20 on the
// left and 100 - 75 = 25 at the top. One pixel further out, at 19 and 24, the screen must be
// black.
TEST_F(StartUp, TitleScreenEllipseOutlineAndBackground) {
    EXPECT_EQ(pixelAt(320, 30), 4);   // inside the ellipse
    EXPECT_EQ(pixelAt(320, 25), 15);  // its top, on the white outline
    EXPECT_EQ(pixelAt(320, 175), 15);
    EXPECT_EQ(pixelAt(20, 100), 15);
    EXPECT_EQ(pixelAt(620, 100), 15);
    EXPECT_EQ(pixelAt(10, 100), 0);  // outside stays black
    EXPECT_EQ(pixelAt(320, 24), 0);
    EXPECT_EQ(pixelAt(19, 100), 0);
}

TEST_F(StartUp, BannerIsWhiteOnRedAndCreditGreyOnBlack) {
    for (int row = 6; row <= 8; ++row) {
        for (int column = 10; column <= 69; ++column) {
            EXPECT_TRUE(cellColours(row, column, 15, 4)) << row << "," << column;
        }
    }
    EXPECT_EQ(screenText(13, 40, 21, 7, 0), " Bentis Roval - 1993 ");
    // The banner's strokes are the box-drawing characters.
    const std::string top = screenText(6, 10, 60, 15, 4);
    EXPECT_EQ(top.front(), ' ');
    EXPECT_EQ(top.back(), ' ');
    EXPECT_NE(top.find('\xD6'), std::string::npos);  // a double-down corner
    EXPECT_EQ(top.find('?'), std::string::npos);
    // The cells around the banner stay the ellipse's.
    EXPECT_EQ(pixelAt(8 * 9 - 1, 100), 4);
    EXPECT_EQ(pixelAt(8 * 69 + 1, 100), 4);
}

TEST_F(StartUp, CommandMenuAreaDoesNotOverlapBannerOrCredit) {
    // Menu 0 covers columns 29..42 and rows 15..22: below the banner (rows
    // 6..8) and the credit (row 13).
    const int menuTop = menus[0].row;
    // Row 13 is the lower of the two texts, so a menu that starts below it clears the banner as
    // well.
    EXPECT_GT(menuTop, 13);
}

}  // namespace

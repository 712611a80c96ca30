// SPDX-License-Identifier: GPL-3.0-or-later
// Coloured text: background cells first, then the letters by exclusive or.

#include "ui/text_output.h"

#include <gtest/gtest.h>

#include "platform/raster_surface.h"
#include "support/editor_harness.h"

namespace {

// Prints with printColoured and reads the screen back, checking where the cursor ends up and which
// colours the cells hold. Position and colours are set beforehand, because printing takes both
// from shared state. Cells are 8 by 16 pixels counted from 1, so cell (10, 10) covers x 72..79, y
// 144..159.
class TextOutput : public ::testing::Test {
protected:
    void SetUp() override {
        resetPlatform(host);
        setGraphicsMode();
    }
    HeadlessHost host;
};

TEST_F(TextOutput, EmptyTextOnlyMovesToTheNextRow) {
    moveTextCursor(4, 30);
    setColours(15, 1);
    printColoured("");
    EXPECT_EQ(textCursorRow(), 5);
    EXPECT_EQ(textCursorColumn(), 1);
    // Top left pixel of cell (4, 30): still black, so the empty text painted no background.
    EXPECT_EQ(pixelAt(8 * 29, 16 * 3), 0);
}

TEST_F(TextOutput, FullRowOfEightyCharacters) {
    moveTextCursor(27, 1);
    setColours(0, 7);
    printColoured(std::string(40, 'A') + std::string(40, ' '));
    EXPECT_EQ(screenText(27, 1, 80, 0, 7), std::string(40, 'A') + std::string(40, ' '));
    // One row down, not two: filling column 80 must not add a wrap of its own.
    EXPECT_EQ(textCursorRow(), 28);
    EXPECT_EQ(textCursorColumn(), 1);
}

TEST_F(TextOutput, CellsTakeTheirColoursWhateverWasBelow) {
    // A drawing under the text disappears within its cells.
    fillRect(0, 0, 639, 479, 4);
    drawLine(0, 8, 639, 8, 14);
    moveTextCursor(1, 1);
    setColours(15, 1);
    printColoured(" Ab");
    EXPECT_TRUE(cellColours(1, 1, 15, 1));
    EXPECT_TRUE(cellColours(1, 2, 15, 1));
    EXPECT_TRUE(cellColours(1, 3, 15, 1));
    EXPECT_EQ(screenText(1, 1, 3, 15, 1), " Ab");
    EXPECT_EQ(pixelAt(24, 8), 14);  // beyond the text the drawing stays
    // A blank is a plain background cell.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(pixelAt(x, y), 1);
        }
    }
}

TEST_F(TextOutput, FullBlockShowsTheForegroundAndEqualColoursHideTheLetter) {
    moveTextCursor(10, 10);
    // Exclusive or with 4 turns background 6 into 2; for the equal colours below it is 5 ^ 5 = 0,
    // so the W leaves no trace.
    setColours(2, 6);
    printColoured("\xDB");
    for (int y = 144; y < 160; ++y) {
        for (int x = 72; x < 80; ++x) {
            ASSERT_EQ(pixelAt(x, y), 2);
        }
    }
    moveTextCursor(11, 10);
    setColours(5, 5);
    printColoured("W");
    for (int y = 160; y < 176; ++y) {
        for (int x = 72; x < 80; ++x) {
            ASSERT_EQ(pixelAt(x, y), 5);
        }
    }
}

}  // namespace

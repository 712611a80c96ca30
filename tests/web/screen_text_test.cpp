// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's text for a reader is read back from the pixels: characters in
// any colours, on any background, inverted or not; frames and drawings are
// left out.

#include "host/web/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes CP437 bytes from the cell on, as the console does.
void writeText(const std::string& bytes, int row, int column, int colour, bool combine = false) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        writeGlyph(static_cast<uint8_t>(bytes[i]), row, column + static_cast<int>(i), colour, combine);
    }
}

// The pixels of cell (row, column), counted from 1.
int cellLeft(int column) {
    return (column - 1) * 8;
}
int cellTop(int row) {
    return (row - 1) * 16;
}

TEST(ScreenText, ReadsCharactersInAnyColoursAndLeavesOutDrawings) {
    setGraphicsMode();
    writeText("Menu principale", 2, 33, 15);
    // A highlighted item: dark letters combined into a green bar.
    fillRect(cellLeft(1), cellTop(5), cellLeft(81) - 1, cellTop(6) - 1, 2);
    writeText("2 Salvataggio", 5, 3, 2, true);
    // Accented letters of the console's code page.
    writeText("Cos\x8D perch\x82 citt\x85", 7, 1, 14);
    // A frame around a word, and a staff line across a row of its own.
    drawRect(cellLeft(10) - 4, cellTop(12) - 4, cellLeft(15) + 4, cellTop(13) + 4, 15);
    writeText("Nota", 12, 11, 15);
    drawLine(0, cellTop(20) + 8, 639, cellTop(20) + 8, 15);

    const auto lines = screenTextLines();
    EXPECT_EQ(lines[1], std::string(32, ' ') + "Menu principale");
    EXPECT_EQ(lines[4], "  2 Salvataggio");
    EXPECT_EQ(lines[6], "Cos\u00ec perch\u00e9 citt\u00e0");
    EXPECT_EQ(lines[11], std::string(10, ' ') + "Nota");
    for (int row : {0, 2, 3, 10, 12, 19, 29}) {
        EXPECT_EQ(lines[row], "") << "row " << row + 1;
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/help_line.h"

#include <string>

#include "band_pixels.h"
#include "support/editor_harness.h"

namespace {

using HelpLineTest = ViewTest;

// Compares the two help texts with their full 80-character rows, then draws one and reads it back
// from the screen. A number other than 1 or 2 gives an empty text and must leave the picture
// alone.
TEST_F(HelpLineTest, TextsStartAtColumnTwoInAFullRow) {
    const std::string edit = " INVIO=Edit  ESC=Menu SPAZIO INS  CANC  BS  PGUP  PGDOWN  <-  ->";
    const std::string entry = " INVIO=Conf. ESC=Annulla N=Nota P=Pausa +/-=Alteraz. SPAZIO INS  \x1E  \x1F  <- ->";
    EXPECT_EQ(helpLineText(1), edit + std::string(80 - edit.size(), ' '));
    EXPECT_EQ(helpLineText(2), entry + std::string(80 - entry.size(), ' '));
    for (int number : {0, 3, -1, 32767}) {
        EXPECT_EQ(helpLineText(number), "") << number;
    }
}

TEST_F(HelpLineTest, DrawnOnRowTwentySevenInGreyOnBrown) {
    HeadlessHost host;
    resetPlatform(host);
    setGraphicsMode();
    drawHelpLine(2);
    EXPECT_EQ(screenText(27, 1, 80, 7, 6), helpLineText(2));
    // Both arrow codes lie below 0x20, yet they must appear as glyphs in their cells, not act as
    // control characters.
    EXPECT_EQ(screenText(27, 66, 4, 7, 6), "\x1E  \x1F");

    const auto before = frameCopy();
    // The line drawn for number 2 has to survive both calls.
    drawHelpLine(0);
    drawHelpLine(3);
    EXPECT_EQ(frameCopy(), before);
}

}  // namespace

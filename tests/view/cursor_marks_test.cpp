// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/cursor_marks.h"

#include "band_pixels.h"
#include "view/staff.h"

namespace {

// Checks the green triangles that point at the current column from the strips above and below the
// staff band. The fixture paints those strips in a colour the view never draws, so a pixel that
// drawCursorMarks misses shows up. The tests then cover erasing the old marks, the placing over
// the notes and the return to band coordinates.
constexpr int kGreen = 2;

class CursorMarksTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        drawStaff(1);
        // After the staff, and one row wider than the strips on the outer side (0 and 200), to
        // catch drawing that strays beyond them.
        markScreenRows(0, 8);
        markScreenRows(192, 200);
    }
};

// Screen x range of the marks of column index k: band x m..m + 10.
int markLeft(int k) {
    // For k = 5, band 475 gives 1 + 475 * 636 / 639 = 473.8, so screen x 474; the right end is
    // 484.
    return screenX(60 * k + 175);
}
int markRight(int k) {
    return screenX(60 * k + 185);
}

TEST_F(CursorMarksTest, StripsTurnBlackWithOneGreenTriangleEach) {
    drawCursorMarks(2);
    // The second call must also wipe the marks of column 2.
    drawCursorMarks(5);
    const int centre = screenX(480);
    for (int y : {1, 3, 5}) {
        EXPECT_EQ(pixelAt(centre, y), kGreen) << "top triangle, row " << y;
    }
    for (int y : {198, 196, 194}) {
        EXPECT_EQ(pixelAt(centre, y), kGreen) << "bottom triangle, row " << y;
    }
    EXPECT_EQ(pixelAt(centre, 8), 0) << "below the top triangle's point";
    EXPECT_EQ(pixelAt(centre, 192), 0) << "above the bottom triangle's point";

    for (int y : {1, 2, 3, 4, 5, 6, 7, 8, 192, 193, 194, 195, 196, 197, 198, 199}) {
        int green = 0;
        for (int x = 1; x <= 637; ++x) {
            const int colour = pixelAt(x, y);
            // One pixel of slack on either side for rounding: x 473..485 may be green.
            if (x >= markLeft(5) - 1 && x <= markRight(5) + 1) {
                ASSERT_TRUE(colour == 0 || colour == kGreen) << x << "," << y;
                green += colour == kGreen;
            } else {
                ASSERT_EQ(colour, 0) << "old mark or marker left at " << x << "," << y;
            }
        }
        // Rows 6..8 and 192..195 are left out, as the triangles narrow to their points there.
        if (y <= 5 || y >= 196) {
            EXPECT_GT(green, 0) << "row " << y;
        }
    }
    // Outside the two strips nothing is touched.
    EXPECT_EQ(pixelAt(300, 0), kMarker);
    EXPECT_EQ(pixelAt(0, 4), kMarker);
    EXPECT_EQ(pixelAt(638, 195), kMarker);
    EXPECT_EQ(pixelAt(300, 200), kMarker);
    EXPECT_EQ(pixelAt(300, 9), 15);
}

TEST_F(CursorMarksTest, FirstAndLastColumnsSitOverTheirNotes) {
    for (int k : {0, 7}) {
        drawCursorMarks(k);
        EXPECT_EQ(pixelAt(screenX(60 * k + 180), 2), kGreen) << k;
        EXPECT_EQ(pixelAt(screenX(60 * k + 180), 197), kGreen) << k;
        EXPECT_EQ(pixelAt(markLeft(k) - 3, 1), 0) << k;
        EXPECT_EQ(pixelAt(markRight(k) + 3, 1), 0) << k;
    }
}

TEST_F(CursorMarksTest, BandCoordinatesAreBackWithoutClearingTheBand) {
    const auto before = frameCopy();
    drawCursorMarks(3);
    for (int y = 9; y <= 191; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(pixelAt(x, y), before[static_cast<size_t>(y * kScreenWidth + x)]) << x << "," << y;
        }
    }
    // Lands on screen row 10 only if the band's window is active again; otherwise it would miss
    // that row.
    drawLine(0, 0, 639, 0, 4);
    drawLine(0, -5, 639, -5, 4);  // clipped by the band
    EXPECT_EQ(pixelAt(300, 10), 4);
    EXPECT_EQ(pixelAt(300, 9), 15);
    EXPECT_EQ(pixelAt(300, 5), 0);
}

}  // namespace

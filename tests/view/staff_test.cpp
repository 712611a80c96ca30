// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/staff.h"

#include <initializer_list>

#include "band_pixels.h"

namespace {

constexpr int kLineYs[] = {55, 71, 87, 103, 119};

bool onStaffLineRow(int screenRow) {
    for (int y : kLineYs) {
        if (screenRow == screenY(y)) {
            return true;
        }
    }
    return false;
}

// The clef alone on a cleared band, without staff lines in the way.
std::vector<uint8_t> clefOnly(int clef) {
    setStaffBand(true);
    drawClef(clef);
    return frameCopy();
}

int pixelOf(const std::vector<uint8_t>& frame, int x, int y) {
    return frame[static_cast<size_t>(y * kScreenWidth + x)];
}

using StaffTest = ViewTest;

TEST_F(StaffTest, BandIsFilledFramedAndRuledWithFiveLines) {
    drawStaff(1);
    EXPECT_EQ(bandPixel(300, 40), kBack);
    // The white frame lies one pixel outside the band viewport.
    for (auto [x, y] : {std::pair{0, 100}, {638, 100}, {300, 9}, {300, 191}}) {
        EXPECT_EQ(pixelAt(x, y), 15) << x << "," << y;
    }
    EXPECT_EQ(pixelAt(300, 8), 0);
    EXPECT_EQ(pixelAt(639, 100), 0);
    for (int y : kLineYs) {
        EXPECT_EQ(bandPixel(300, y), kInk) << y;
        EXPECT_EQ(bandPixel(11, y), kInk) << y;
        EXPECT_EQ(bandPixel(629, y), kInk) << y;
        EXPECT_EQ(bandPixel(635, y), kBack) << y;  // the lines end at x 630
        EXPECT_EQ(bandPixel(300, y + 1), kBack) << y;
    }
}

TEST_F(StaffTest, RedrawingClearsWhatWasDrawnBefore) {
    drawStaff(5);
    const auto fresh = frameCopy();
    fillRect(100, 20, 500, 160, 4);
    drawStaff(5);
    EXPECT_EQ(frameCopy(), fresh);
}

TEST_F(StaffTest, GClefIsTheSameForClefsOneAndTwo) {
    drawStaff(1);
    const auto violin = frameCopy();
    drawStaff(2);
    EXPECT_EQ(frameCopy(), violin);

    EXPECT_EQ(bandPixel(45, 50), kInk);   // the stem, below the head of the clef
    EXPECT_EQ(bandPixel(45, 127), kInk);  // and down to its hook
    EXPECT_EQ(bandPixel(70, 96), kInk);   // dots on either side of line 2
    EXPECT_EQ(bandPixel(70, 110), kInk);
    EXPECT_EQ(bandPixel(70, 100), kBack);
    EXPECT_EQ(bandPixel(70, 90), kBack);
}

TEST_F(StaffTest, FClefDotsStraddleItsReferenceLine) {
    struct Case {
        int clef;
        int inkYs[2];
        int backYs[2];
    };
    // Clef 3 on line 4 (y 71), clef 4 on line 3 (y 87).
    for (const Case& c : {Case{3, {64, 78}, {80, 94}}, Case{4, {80, 94}, {64, 78}}}) {
        drawStaff(c.clef);
        for (int y : c.inkYs) {
            EXPECT_EQ(bandPixel(70, y), kInk) << "clef " << c.clef << " y " << y;
        }
        for (int y : c.backYs) {
            EXPECT_EQ(bandPixel(70, y), kBack) << "clef " << c.clef << " y " << y;
        }
    }
}

TEST_F(StaffTest, ClefsOfOneShapeDifferOnlyBySixteenRows) {
    for (auto [lower, higher] : {std::pair{4, 3}, {6, 5}, {7, 6}, {8, 7}}) {
        const auto up = clefOnly(higher);
        const auto down = clefOnly(lower);
        int inkPixels = 0;
        for (int y = screenY(16); y <= screenY(180); ++y) {
            for (int x = 1; x <= 120; ++x) {
                ASSERT_EQ(pixelOf(down, x, y), pixelOf(up, x, y - 16))
                    << lower << " vs " << higher << " at " << x << "," << y;
                inkPixels += pixelOf(down, x, y) == kInk;
            }
        }
        EXPECT_GT(inkPixels, 50);
    }
}

TEST_F(StaffTest, SopranoCClefSitsOnTheBottomLine) {
    clefOnly(8);
    EXPECT_EQ(bandPixel(32, 119), kInk);  // wedge point
    EXPECT_EQ(bandPixel(35, 116), kInk);  // wedge, upper half
    EXPECT_EQ(bandPixel(35, 122), kInk);  // wedge, lower half
    // The bar runs from y 88 to y 150.
    EXPECT_EQ(bandPixel(32, 88), kInk);
    EXPECT_EQ(bandPixel(32, 87), kBack);
    EXPECT_EQ(bandPixel(32, 150), kInk);
    EXPECT_EQ(bandPixel(32, 151), kBack);
    // The lower bow reaches y 150 below its centre and no further.
    int bowBottom = 0;
    for (int x = screenX(40); x <= screenX(52); ++x) {
        bowBottom += pixelAt(x, screenY(150)) == kInk;
        for (int y = screenY(151); y <= screenY(160); ++y) {
            EXPECT_EQ(pixelAt(x, y), kBack) << x << "," << y;
        }
    }
    EXPECT_GT(bowBottom, 0);
    EXPECT_EQ(bandPixel(70, 112), kInk);  // dots
    EXPECT_EQ(bandPixel(70, 126), kInk);
}

TEST_F(StaffTest, OtherClefNumbersDrawTheStaffWithoutASymbol) {
    drawStaff(0);
    const auto plain = frameCopy();
    for (int y = screenY(0); y <= screenY(180); ++y) {
        if (onStaffLineRow(y)) {
            continue;
        }
        for (int x = 1; x <= screenX(120); ++x) {
            ASSERT_EQ(pixelAt(x, y), kBack) << x << "," << y;
        }
    }
    for (int clef : {9, -1, 32767, -32768}) {
        drawStaff(clef);
        EXPECT_EQ(frameCopy(), plain) << clef;
    }
}

}  // namespace

// The raster surface: clipping, frames, world windows, arcs, fills.

#include "platform/raster_surface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Raster : public ::testing::Test {
protected:
    void SetUp() override { setGraphicsMode(); }
    static int count(int colour) {
        int n = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                n += pixelAt(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(Raster, GraphicsModeStartsBlack) {
    fillRect(0, 0, 639, 479, 9);
    setGraphicsMode();
    EXPECT_EQ(count(0), kScreenWidth * kScreenHeight);
    EXPECT_EQ(textCursorRow(), 1);
    EXPECT_EQ(textCursorColumn(), 1);
}

TEST_F(Raster, ViewportClipsWithBothCornersIncluded) {
    setViewport(100, 50, 200, 60);
    drawLine(0, 55, 639, 55, 14);
    EXPECT_EQ(pixelAt(99, 55), 0);
    EXPECT_EQ(pixelAt(100, 55), 14);
    EXPECT_EQ(pixelAt(200, 55), 14);
    EXPECT_EQ(pixelAt(201, 55), 0);
    drawLine(150, 0, 150, 479, 14);
    EXPECT_EQ(pixelAt(150, 49), 0);
    EXPECT_EQ(pixelAt(150, 50), 14);
    EXPECT_EQ(pixelAt(150, 60), 14);
    EXPECT_EQ(pixelAt(150, 61), 0);
}

TEST_F(Raster, FillComesFirstAndTheFrameLiesOnePixelOutside) {
    setViewport(1, 10, 637, 190, 7, 15);
    EXPECT_EQ(pixelAt(1, 10), 7);
    EXPECT_EQ(pixelAt(637, 190), 7);
    EXPECT_EQ(pixelAt(0, 100), 15);
    EXPECT_EQ(pixelAt(638, 100), 15);
    EXPECT_EQ(pixelAt(300, 9), 15);
    EXPECT_EQ(pixelAt(300, 191), 15);
    EXPECT_EQ(pixelAt(639, 100), 0);
    EXPECT_EQ(pixelAt(300, 192), 0);
    // The frame lies outside the clip: drawing cannot reach it.
    fillRect(-10, -10, 700, 700, 2);
    EXPECT_EQ(pixelAt(0, 100), 15);
    EXPECT_EQ(pixelAt(1, 100), 2);
    clearViewport();
    EXPECT_EQ(pixelAt(1, 100), 0);
    EXPECT_EQ(pixelAt(0, 100), 15);
}

TEST_F(Raster, StaffBandWindowMapsOntoItsViewport) {
    setViewport(1, 10, 637, 190);
    setWorldWindow(0, 0, 639, 180);
    struct Case {
        double x, y;
        int sx, sy;
    };
    for (const Case c : {Case{0, 0, 1, 10}, Case{639, 0, 637, 10}, Case{0, 180, 1, 190}, Case{639, 180, 637, 190}}) {
        setGraphicsMode();
        setViewport(1, 10, 637, 190);
        setWorldWindow(0, 0, 639, 180);
        drawLine(c.x, c.y, c.x, c.y, 12);
        EXPECT_EQ(pixelAt(c.sx, c.sy), 12) << c.x << "," << c.y;
        EXPECT_EQ(count(12), 1);
    }
    // A radius is measured along x in window units.
    setGraphicsMode();
    setViewport(0, 0, 319, 479);
    setWorldWindow(0, 0, 639, 479);  // half as wide on the screen
    drawArc(320, 240, 100, 12);
    EXPECT_EQ(pixelAt(160 + 50, 240), 12);
    EXPECT_EQ(pixelAt(160, 240 - 50), 12);
}

TEST_F(Raster, LineByStartsAtTheLastPoint) {
    drawLine(10, 10, 20, 10, 3);
    drawLineBy(0, 5, 3);
    drawLineBy(-5, 0, 3);
    EXPECT_EQ(pixelAt(20, 15), 3);
    EXPECT_EQ(pixelAt(15, 15), 3);
    EXPECT_EQ(pixelAt(14, 15), 0);
    drawArc(100, 100, 5, 3);  // the centre becomes the last point
    drawLineBy(20, 0, 3);
    EXPECT_EQ(pixelAt(110, 100), 3);
}

TEST_F(Raster, ArcPassesThroughAngleZeroWhenTheEndIsBelowTheStart) {
    // From 270 degrees round through 0 to 90: the right half of the circle.
    drawArc(320, 240, 50, 5, 3 * M_PI / 2, M_PI / 2);
    EXPECT_EQ(pixelAt(370, 240), 5);  // angle 0
    EXPECT_EQ(pixelAt(320, 190), 5);  // 90 degrees, the top
    EXPECT_EQ(pixelAt(320, 290), 5);  // 270, the bottom
    EXPECT_EQ(pixelAt(270, 240), 0);  // 180 is not on it
    setGraphicsMode();
    // Counterclockwise from 0 to 90: the upper right quarter only.
    drawArc(320, 240, 50, 5, 0.0, M_PI / 2);
    auto quarter = [](int sx, int sy) {
        int n = 0;
        for (int dy = 1; dy < 50; ++dy) {
            for (int dx = 1; dx < 50; ++dx) {
                n += pixelAt(320 + sx * dx, 240 + sy * dy) == 5 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(quarter(1, -1), 50);  // upper right
    EXPECT_EQ(quarter(1, 1), 0);
    EXPECT_EQ(quarter(-1, -1), 0);
    EXPECT_EQ(quarter(-1, 1), 0);
}

TEST_F(Raster, EllipseWithAspectQuarterHasAQuarterHeight) {
    drawArc(320, 100, 300, 4, std::nullopt, std::nullopt, 0.25);
    EXPECT_EQ(pixelAt(20, 100), 4);
    EXPECT_EQ(pixelAt(620, 100), 4);
    EXPECT_EQ(pixelAt(320, 25), 4);
    EXPECT_EQ(pixelAt(320, 175), 4);
    EXPECT_EQ(pixelAt(320, 24), 0);
    EXPECT_EQ(pixelAt(19, 100), 0);
    // The outline is closed: a fill from the centre stays inside.
    floodFill(320, 100, 4, 4);
    EXPECT_EQ(pixelAt(320, 100), 4);
    EXPECT_EQ(pixelAt(10, 100), 0);
    EXPECT_EQ(pixelAt(320, 200), 0);
    const int area = count(4);
    EXPECT_NEAR(area, M_PI * 300 * 75, 0.02 * M_PI * 300 * 75);
}

TEST_F(Raster, FloodFillCoversTheWholeScreenWithoutRecursion) {
    floodFill(0, 0, 9, 9);
    EXPECT_EQ(count(9), kScreenWidth * kScreenHeight);
    // Stops at the border colour, passes over other colours.
    setGraphicsMode();
    drawRect(100, 100, 200, 200, 15);
    drawLine(120, 150, 180, 150, 3);
    floodFill(150, 120, 6, 15);
    EXPECT_EQ(pixelAt(150, 150), 6);
    EXPECT_EQ(pixelAt(150, 199), 6);
    EXPECT_EQ(pixelAt(100, 150), 15);
    EXPECT_EQ(pixelAt(99, 150), 0);
    // A fill that starts on the border colour does nothing.
    floodFill(100, 150, 6, 15);
    EXPECT_EQ(pixelAt(100, 150), 15);
}

TEST_F(Raster, FloodFillStaysInTheViewport) {
    setViewport(10, 10, 20, 20);
    floodFill(15, 15, 2, 2);
    EXPECT_EQ(count(2), 11 * 11);
    floodFill(100, 100, 5, 5);  // outside: nothing
    EXPECT_EQ(count(5), 0);
}

TEST_F(Raster, HugeCoordinatesAreClippedSafely) {
    setViewport(1, 10, 637, 190);
    setWorldWindow(0, 0, 639, 180);
    drawLine(-1e9, 1e9, 1e9, -1e9, 1);
    drawArc(300, 262000, 7, 1);
    floodFill(300, 262000, 1, 1);
    drawLine(100, 262000, 130, 262000, 1);
    SUCCEED();
}

TEST_F(Raster, GlyphWritePlainAndCombined) {
    fillRect(0, 0, 7, 15, 6);
    writeGlyph(0xDB, 1, 1, 3, false);  // full block in colour 3
    EXPECT_EQ(pixelAt(0, 0), 3);
    EXPECT_EQ(pixelAt(7, 15), 3);
    writeGlyph(0xDB, 1, 1, 5, true);  // combined: 3 xor 5
    EXPECT_EQ(pixelAt(4, 8), 6);
    writeGlyph(' ', 1, 1, 5, false);  // plain: the cell becomes black
    EXPECT_EQ(pixelAt(4, 8), 0);
}

TEST_F(Raster, LineEndGoesToColumnOneOfTheNextRow) {
    moveTextCursor(5, 17);
    lineEnd();
    EXPECT_EQ(textCursorRow(), 6);
    EXPECT_EQ(textCursorColumn(), 1);
    moveTextCursor(30, 2);
    lineEnd();  // the screen never scrolls
    EXPECT_EQ(textCursorRow(), 30);
}

}  // namespace

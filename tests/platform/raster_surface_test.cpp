// SPDX-License-Identifier: GPL-3.0-or-later
// The raster surface: clipping, frames, world windows, arcs, fills.

#include "platform/raster_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Draws on the surface and reads the result back pixel by pixel with pixelAt. The screen,
// viewport, world window, last drawn point and text cursor are state shared by the drawing
// functions, so SetUp enters graphics mode before each test, and tests that need a second clean
// screen enter it again midway. Checks sit on both sides of an edge, one pixel that must be
// painted and its neighbour that must not. The count helper scans the whole screen, which also
// catches pixels painted in unexpected places.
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
    // SetUp has already left the screen black, so it is dirtied first; otherwise the second mode
    // switch would prove nothing.
    fillRect(0, 0, 639, 479, 9);
    setGraphicsMode();
    EXPECT_EQ(count(0), kScreenWidth * kScreenHeight);
    EXPECT_EQ(textCursorRow(), 1);
    EXPECT_EQ(textCursorColumn(), 1);
}

TEST_F(Raster, ViewportClipsWithBothCornersIncluded) {
    setViewport(100, 50, 200, 60);
    // The line runs from x 0 to 639, but only 100 to 200 may change. The pairs 99/100 and 200/201
    // pin each edge to the pixel.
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
    // Colour 7 fills x 1 to 637 and y 10 to 190; colour 15 frames it at x 0 and 638 and at y 9 and
    // 191. Black at x 639 and y 192 shows that the frame is one pixel thick.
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
    // Each case pairs a window corner with its viewport corner. Across, 639 units map onto 636
    // pixels, so x 639 lands on 1 + 636 = 637; down, the scale is 1, so y 180 lands on 10 + 180 =
    // 190. Window y grows downwards like screen y.
    for (const Case c : {Case{0, 0, 1, 10}, Case{639, 0, 637, 10}, Case{0, 180, 1, 190}, Case{639, 180, 637, 190}}) {
        setGraphicsMode();
        setViewport(1, 10, 637, 190);
        setWorldWindow(0, 0, 639, 180);
        // A line whose two ends coincide still paints one pixel, which makes it a probe for the
        // mapping.
        drawLine(c.x, c.y, c.x, c.y, 12);
        EXPECT_EQ(pixelAt(c.sx, c.sy), 12) << c.x << "," << c.y;
        EXPECT_EQ(count(12), 1);
    }
    // A radius is measured along x in window units.
    setGraphicsMode();
    setViewport(0, 0, 319, 479);
    setWorldWindow(0, 0, 639, 479);  // half as wide on the screen
    // Across, the scale is 319/639, so the centre lands on column 160 and the radius of 100
    // becomes 50 pixels. Down, the scale is 1, yet the top lies 50 rows up and not 100: the radius
    // converted along x serves both directions, and the circle stays round.
    drawArc(320, 240, 100, 12);
    EXPECT_EQ(pixelAt(160 + 50, 240), 12);
    EXPECT_EQ(pixelAt(160, 240 - 50), 12);
}

TEST_F(Raster, LineByStartsAtTheLastPoint) {
    drawLine(10, 10, 20, 10, 3);
    // Goes from (20, 10) to (20, 15). The next call then goes left from there to (15, 15), so each
    // relative line also moves the last point.
    drawLineBy(0, 5, 3);
    drawLineBy(-5, 0, 3);
    EXPECT_EQ(pixelAt(20, 15), 3);
    EXPECT_EQ(pixelAt(15, 15), 3);
    EXPECT_EQ(pixelAt(14, 15), 0);
    drawArc(100, 100, 5, 3);  // the centre becomes the last point
    // Runs from (100, 100) to (120, 100). The pixel checked at x 110 lies beyond the circle, whose
    // right edge is at 105, so only this line can have painted it.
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
    // Counts arc pixels strictly inside one quadrant, chosen by the signs sx and sy, where sy -1
    // is up. Offsets start at 1 because the arc's two ends lie on the axes and would otherwise
    // count for the neighbouring quadrants too.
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
    // Without start and end angles the whole ellipse is drawn. The radius of 300 holds across; the
    // height is 300 * 0.25 = 75 each way, so the top is at row 25 and the bottom at row 175.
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
    // The ideal area is about 70,686 pixels; two percent, about 1,400, leaves room for the
    // outline's own rounding.
    EXPECT_NEAR(area, M_PI * 300 * 75, 0.02 * M_PI * 300 * 75);
}

TEST_F(Raster, FloodFillCoversTheWholeScreenWithoutRecursion) {
    floodFill(0, 0, 9, 9);
    EXPECT_EQ(count(9), kScreenWidth * kScreenHeight);
    // Stops at the border colour, passes over other colours.
    setGraphicsMode();
    drawRect(100, 100, 200, 200, 15);
    drawLine(120, 150, 180, 150, 3);
    // Only colour 15 stops this fill, so the colour 3 line is painted over and row 199, just
    // inside the lower side, is reached.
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
    // Both corners belong to the viewport, so 10 to 20 makes 11 pixels each way.
    EXPECT_EQ(count(2), 11 * 11);
    floodFill(100, 100, 5, 5);  // outside: nothing
    EXPECT_EQ(count(5), 0);
}

// Drawing in the staff band's window with ends far off the screen, as a note
// with a wild step from a file asks for: what lies in the viewport is drawn,
// and not one pixel outside it changes.
TEST_F(Raster, HugeCoordinatesAreClippedToTheViewport) {
    constexpr int kMarker = 5;  // the screen around the viewport
    constexpr int kBack = 7;    // the viewport before drawing
    // Differs from the marker and the background, so a pixel's colour tells whether it was drawn
    // on.
    constexpr int kInk = 1;
    constexpr int kLeft = 1, kTop = 10, kRight = 637, kBottom = 190;
    // Band x to screen x, as the window maps it (never exactly halfway).
    auto column = [](double bandX) { return static_cast<int>(std::lround(1.0 + bandX * 636.0 / 639.0)); };
    // Pixels of the given colour in screen rows y1..y2, columns x1..x2.
    auto inkIn = [](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                n += pixelAt(x, y) == kInk ? 1 : 0;
            }
        }
        return n;
    };
    auto expectRow = [](int y, int x1, int x2, int colour) {
        for (int x = x1; x <= x2; ++x) {
            // A failed ASSERT leaves only this lambda, so a bad row gives one message and the
            // checks after it still run.
            ASSERT_EQ(pixelAt(x, y), colour) << x << "," << y;
        }
    };
    auto expectColumn = [](int x, int y1, int y2, int colour) {
        for (int y = y1; y <= y2; ++y) {
            ASSERT_EQ(pixelAt(x, y), colour) << x << "," << y;
        }
    };
    auto expectWholeViewport = [&](int colour) {
        for (int y = kTop; y <= kBottom; ++y) {
            expectRow(y, kLeft, kRight, colour);
        }
    };
    auto expectInkInEveryRow = [&](int y1, int y2, int x1, int x2) {
        for (int y = y1; y <= y2; ++y) {
            EXPECT_GT(inkIn(x1, y, x2, y), 0) << "row " << y;
        }
    };

    // The draw step runs with viewport and window set. The inside step runs after the scan of the
    // surroundings and looks only at the viewport.
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::function<void()> inside;
    };
    const Case cases[] = {
        {"horizontal line with far ends", [] { drawLine(-1e9, 90, 1e9, 90, kInk); },
         [&] {
             // Band y maps to screen rows by adding 10, so band 90 is row 100. The background in
             // rows 99 and 101 shows that the line is one pixel thick.
             expectRow(100, kLeft, kRight, kInk);
             expectRow(99, kLeft, kRight, kBack);
             expectRow(101, kLeft, kRight, kBack);
         }},
        {"vertical line with far ends", [] { drawLine(300, -1e9, 300, 1e9, kInk); },
         [&] {
             expectColumn(column(300), kTop, kBottom, kInk);
             expectColumn(column(300) - 1, kTop, kBottom, kBack);
             expectColumn(column(300) + 1, kTop, kBottom, kBack);
         }},
        {"slanting line between far corners", [] { drawLine(-1e9, -1e9, 1e9, 1e9, kInk); },
         [&] {
             expectInkInEveryRow(kTop, kBottom, kLeft, kRight);
             // On the screen the line is slightly steeper than 45 degrees, as x is scaled by
             // 636/639 and y by 1. It therefore advances one row per pixel and enters at the top
             // left corner, giving 190 - 10 + 1 = 181 pixels.
             EXPECT_EQ(inkIn(kLeft, kTop, kRight, kBottom), kBottom - kTop + 1) << "one pixel a row";
         }},
        {"rectangle with two sides far outside", [] { drawRect(100, -1e9, 1e9, 60, kInk); },
         [&] {
             // Only the left side, at column 101, and the lower side, at row 60 + 10 = 70, cross
             // the viewport. The other two sides must leave no trace along its edges.
             expectColumn(column(100), kTop, 70, kInk);
             expectRow(70, column(100), kRight, kInk);
             expectColumn(column(100) - 1, kTop, kBottom, kBack);
             expectRow(69, column(100) + 1, kRight, kBack);
             expectRow(71, kLeft, kRight, kBack);
         }},
        {"filled rectangle reaching far down and across", [] { fillRect(-1e9, 50, 1e9, 1e9, kInk); },
         [&] {
             for (int y = 60; y <= kBottom; ++y) {
                 expectRow(y, kLeft, kRight, kInk);
             }
             expectRow(59, kLeft, kRight, kBack);
         }},
        {"circle whose top crosses the band", [] { drawArc(320, 3090, 3000, kInk); },
         [&] {
             // The radius of 3000 becomes about 2986 pixels and the centre lies on row 3100, so
             // the top is near row 114. At the viewport's sides, 318 columns from the centre, the
             // curve has dropped about 17 rows to 131. Every column is thus crossed, while rows up
             // to 100 stay free.
             for (int x = kLeft; x <= kRight; ++x) {
                 EXPECT_GT(inkIn(x, kTop, x, kBottom), 0) << "column " << x;
             }
             EXPECT_EQ(inkIn(kLeft, kTop, kRight, 100), 0) << "above the top of the circle";
         }},
        {"quarter arc whose centre lies below the band", [] { drawArc(320, 280, 200, kInk, 0.0, M_PI / 2); },
         [&] {
             // The upper right quarter rises from below the band to screen row 91.
             expectInkInEveryRow(95, kBottom, column(320) + 3, kRight);
             EXPECT_EQ(inkIn(kLeft, kTop, column(320) - 3, kBottom), 0) << "upper left quarter";
             EXPECT_EQ(inkIn(kLeft, kTop, kRight, 85), 0) << "above the arc";
         }},
        {"fill inside a circle that reaches far below the band",
         [] {
             drawArc(320, 3090, 3000, kInk);
             floodFill(320, 170, kInk, kInk);
         },
         [&] {
             // The curve reaches down to about row 131 at the sides, so from row 135 on the fill
             // must be solid. The viewport's edges close the shape that the circle leaves open
             // there.
             for (int y = 135; y <= kBottom; ++y) {
                 expectRow(y, kLeft, kRight, kInk);
             }
             EXPECT_EQ(inkIn(kLeft, kTop, kRight, 100), 0) << "above the circle";
         }},
        {"fill of the whole band", [] { floodFill(300, 90, kInk, kInk); }, [&] { expectWholeViewport(kInk); }},
        {"note head far below the band",
         [] {
             drawArc(300, 262000, 7, kInk);
             // The seed maps to row 262010, outside the viewport, so the fill must do nothing.
             floodFill(300, 262000, kInk, kInk);
             drawLine(100, 262000, 130, 262000, kInk);
         },
         [&] { expectWholeViewport(kBack); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setGraphicsMode();
        // The marker has to cover the whole screen, so this relies on setGraphicsMode having
        // undone the viewport and window of the previous case.
        fillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, kMarker);
        // No frame colour is passed: a frame would overwrite the marker next to the viewport and
        // be counted as a change.
        setViewport(kLeft, kTop, kRight, kBottom, kBack);
        setWorldWindow(0, 0, 639, 180);
        c.draw();
        int changed = 0;
        std::string first;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool outside = x < kLeft || x > kRight || y < kTop || y > kBottom;
                if (outside && pixelAt(x, y) != kMarker) {
                    // Only the first position is kept, so a large spill gives one message and not
                    // thousands.
                    if (changed++ == 0) {
                        first = std::to_string(x) + "," + std::to_string(y);
                    }
                }
            }
        }
        EXPECT_EQ(changed, 0) << "pixels outside the viewport changed, the first at " << first;
        c.inside();
    }
}

TEST_F(Raster, GlyphWritePlainAndCombined) {
    // Row 1, column 1 is the cell of 8 by 16 pixels from (0, 0) to (7, 15).
    fillRect(0, 0, 7, 15, 6);
    writeGlyph(0xDB, 1, 1, 3, false);  // full block in colour 3
    EXPECT_EQ(pixelAt(0, 0), 3);
    EXPECT_EQ(pixelAt(7, 15), 3);
    // In bits, 011 xor 101 is 110, which is 6.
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
    // At 16 pixels a row, 480 lines hold 30 rows, so this is the last one and the cursor has to
    // stay there.
    moveTextCursor(30, 2);
    lineEnd();  // the screen never scrolls
    EXPECT_EQ(textCursorRow(), 30);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/note_glyph.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "band_pixels.h"
#include "view/staff.h"

namespace {

constexpr double kX = 180;  // centre of column 1

struct Point {
    double x;
    double y;
};

class NoteGlyphTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        drawStaff(1);
    }

    static void expectInk(std::initializer_list<Point> points, const char* what) {
        for (const Point& p : points) {
            EXPECT_EQ(bandPixel(p.x, p.y), kInk) << what << " at band " << p.x << "," << p.y;
        }
    }
    static void expectBack(std::initializer_list<Point> points, const char* what) {
        for (const Point& p : points) {
            EXPECT_EQ(bandPixel(p.x, p.y), kBack) << what << " at band " << p.x << "," << p.y;
        }
    }
};

TEST_F(NoteGlyphTest, QuarterOnLineTwoHasItsStemUpAndRedrawsTheLine) {
    // Note entry clears the column before drawing, cutting the staff lines.
    fillRect(kX - 20, 0, kX + 20, 180, kBack);
    drawNote(1, Note{19, 4, 0, 0, 0, 0}, 1);  // SOL4, position 14
    expectInk({{kX, 100}, {kX, 106}}, "filled head, both halves");
    expectInk({{kX + 7, 60}, {kX + 7, 80}, {kX + 7, 95}}, "stem up on the right");
    expectBack({{kX + 7, 52}}, "above the stem");
    expectBack({{kX - 7, 115}, {kX - 7, 130}}, "no stem down");
    expectInk({{kX - 12, 103}, {kX + 12, 103}}, "line 2 across the head");
    expectBack({{kX - 18, 103}, {kX + 18, 103}}, "beyond the redrawn stretch");
    expectBack({{kX - 12, 71}}, "other lines stay cut");
}

TEST_F(NoteGlyphTest, NoteOnLineFourHasItsStemDownOnTheLeft) {
    drawNote(1, Note{23, 4, 0, 0, 0, 0}, 1);  // RE5, position 10
    expectInk({{kX, 68}, {kX, 74}}, "filled head, both halves of line 4");
    expectInk({{kX - 7, 85}, {kX - 7, 100}, {kX - 7, 115}}, "stem down");
    expectBack({{kX - 7, 123}}, "below the stem end at y 118");
    expectBack({{kX + 7, 50}, {kX + 7, 60}}, "no stem up");
}

TEST_F(NoteGlyphTest, LaFiveHasOneLedgerLineAboveTheStaff) {
    drawNote(1, Note{27, 4, 0, 0, 0, 0}, 1);  // position 6
    expectInk({{kX - 12, 39}, {kX + 12, 39}}, "ledger line at y 39");
    expectBack({{kX - 18, 39}, {kX + 18, 39}}, "ledger ends at x +-15");
    expectBack({{kX - 12, 23}, {kX - 12, 7}}, "no further ledger lines");
}

TEST_F(NoteGlyphTest, DoTwoLedgerLinesBelowTheBandAreClipped) {
    markScreenRows(0, 8);
    markScreenRows(192, kScreenHeight - 1);
    drawNote(1, Note{1, 4, 0, 0, 0, 0}, 1);  // position 32, head at y 247
    expectInk({{kX - 12, 135}, {kX - 12, 151}, {kX - 12, 167}}, "visible ledger lines");
    expectBack({{kX - 12, 143}, {kX - 12, 159}, {kX - 12, 175}}, "between ledger lines");
    for (int x = 0; x < kScreenWidth; ++x) {
        EXPECT_EQ(pixelAt(x, 191), x <= 638 ? 15 : 0) << "frame at " << x;
        for (int y : {0, 8, 192, 250, kScreenHeight - 1}) {
            ASSERT_EQ(pixelAt(x, y), kMarker) << x << "," << y;
        }
    }
}

// Every clef puts the pitches on the staff by its own reference line, counted
// from the bottom: line 1 is position 16, line 2 is 14, line 3 is 12, line 4
// is 10 and line 5 is 8; one diatonic step up is one position up (one less).
TEST_F(NoteGlyphTest, HeadStemAndLedgerLinesByClefAndPosition) {
    struct Case {
        int clef;
        int step;
        int position;  // worked out from the pitch on the clef's reference line
        bool stemUp;
        std::vector<int> lineYs;  // lines drawn from x - 15 to x + 15
        std::vector<int> noLineYs;
    };
    const std::vector<Case> cases = {
        // Sol - Violino: SOL4 (step 19) on line 2.
        {1, 21, 12, false, {87}, {79, 95}},         // SI4 on the middle line: stem down
        {1, 20, 13, true, {}, {95, 87, 103}},       // LA4 in a space: no line across the head
        {1, 15, 18, true, {135}, {119, 151}},       // DO4 on its ledger line
        {1, 14, 19, true, {135}, {119, 143, 151}},  // SI3 hanging below it
        {1, 28, 5, false, {39}, {31, 23, 55}},      // SI5
        {1, 29, 4, false, {39, 23}, {31, 7}},       // DO6
        {1, 26, 7, false, {}, {47, 39, 55}},        // SOL5, just above the staff
        // Sol - Tenore: SOL3 (step 12) on line 2.
        {2, 12, 14, true, {103}, {95, 111}},
        {2, 8, 18, true, {135}, {119, 127, 143}},  // DO3, four steps lower
        // Fa - Basso: FA3 (step 11) on line 4.
        {3, 11, 10, false, {71}, {63, 79}},
        {3, 15, 6, false, {39}, {31, 47, 55}},  // DO4 on the ledger line above
        {3, 5, 16, true, {119}, {111, 127}},    // SOL2 on the bottom line
        {3, 12, 9, false, {}, {55, 63, 71}},    // SOL3 in the top space
        // Fa - Baritono: FA3 (step 11) on line 3.
        {4, 11, 12, false, {87}, {79, 95}},
        {4, 15, 8, false, {55}, {47, 63}},    // DO4 on the top line
        {4, 7, 16, true, {119}, {111, 127}},  // SI2 on the bottom line
        // Do - Tenore: DO4 (step 15) on line 4.
        {5, 15, 10, false, {71}, {63, 79}},
        {5, 20, 5, false, {39}, {31, 23, 47}},  // LA4
        {5, 9, 16, true, {119}, {111, 127}},    // RE3 on the bottom line
        // Do - Contralto: DO4 on line 3.
        {6, 15, 12, false, {87}, {79, 95}},
        {6, 14, 13, true, {}, {87, 95, 103}},  // SI3 in the space below
        {6, 11, 16, true, {119}, {111, 127}},  // FA3 on the bottom line
        // Do - Mezzo Soprano: DO4 on line 2.
        {7, 15, 14, true, {103}, {95, 111}},
        {7, 13, 16, true, {119}, {111, 127}},  // LA3 on the bottom line
        {7, 10, 19, true, {135}, {119, 143}},  // MI3 below the first ledger line
        // Do - Soprano: DO4 on line 1, the bottom line.
        {8, 15, 16, true, {119}, {111, 127}},
        {8, 13, 18, true, {135}, {119, 127, 143}},  // LA3 on the ledger line below
        {8, 22, 9, false, {}, {55, 63, 71}},        // DO5 in the top space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clef " + std::to_string(c.clef) + ", step " + std::to_string(c.step));
        drawStaff(c.clef);
        fillRect(kX - 20, 0, kX + 20, 180, kBack);  // a cleared column shows only what the note draws
        drawNote(c.clef, Note{static_cast<int16_t>(c.step), 3, 0, 0, 0, 0}, 1);
        const int y = 8 * c.position - 9;
        // The hollow head: its top and bottom on the circle, clear just beyond.
        EXPECT_EQ(bandPixel(kX, y - 7), kInk) << "head top at " << y - 7;
        EXPECT_EQ(bandPixel(kX, y + 7), kInk) << "head bottom at " << y + 7;
        EXPECT_EQ(bandPixel(kX, y - 10), kBack) << "above the head";
        EXPECT_EQ(bandPixel(kX, y + 10), kBack) << "below the head";
        if (y - 30 >= 0) {
            EXPECT_EQ(bandPixel(kX + 7, y - 30), c.stemUp ? kInk : kBack) << "stem up";
        }
        if (y + 30 <= 180) {
            EXPECT_EQ(bandPixel(kX - 7, y + 30), c.stemUp ? kBack : kInk) << "stem down";
        }
        for (int lineY : c.lineYs) {
            EXPECT_EQ(bandPixel(kX - 12, lineY), kInk) << "line at " << lineY;
            EXPECT_EQ(bandPixel(kX + 12, lineY), kInk) << "line at " << lineY;
        }
        for (int lineY : c.noLineYs) {
            EXPECT_EQ(bandPixel(kX - 12, lineY), kBack) << "no line at " << lineY;
        }
    }
}

TEST_F(NoteGlyphTest, HeadsStemsAndBarsByValue) {
    struct Case {
        int value;
        bool filled;
        bool stem;
        bool bars;
    };
    for (const Case& c : {Case{1, false, false, true}, Case{2, false, false, false}, Case{3, false, true, false},
                          Case{4, true, true, false}}) {
        SCOPED_TRACE(c.value);
        drawStaff(1);
        drawNote(1, Note{20, static_cast<int16_t>(c.value), 0, 0, 0, 0}, 1);  // LA4, position 13, y 95
        EXPECT_EQ(bandPixel(kX, 95), c.filled ? kInk : kBack);
        EXPECT_EQ(bandPixel(kX, 98), c.filled ? kInk : kBack);
        expectInk({{kX, 88}, {kX, 102}}, "head outline");
        EXPECT_EQ(bandPixel(kX + 7, 65), c.stem ? kInk : kBack);
        EXPECT_EQ(bandPixel(kX + 7, 80), c.stem ? kInk : kBack);
        EXPECT_EQ(bandPixel(kX - 8, 95), c.bars ? kInk : kBack);
        EXPECT_EQ(bandPixel(kX + 8, 95), c.bars ? kInk : kBack);
    }
}

TEST_F(NoteGlyphTest, FlagsStartAtTheFreeEndOfADownStem) {
    for (int value = 5; value <= 9; ++value) {
        SCOPED_TRACE(value);
        drawStaff(1);
        drawNote(1, Note{23, static_cast<int16_t>(value), 0, 0, 0, 0}, 1);  // stem down from y 71 to 118
        const int flags = value - 4;
        // Flag i runs from (x - 7, 118 - 6i) by (12, -12); test its middle.
        for (int i = 0; i < flags; ++i) {
            EXPECT_EQ(bandPixel(kX - 1, 112 - 6 * i), kInk) << "flag " << i;
        }
        if (value < 9) {
            EXPECT_EQ(bandPixel(kX - 1, 112 - 6 * flags), kBack) << "no flag " << flags;
        }
    }
}

TEST_F(NoteGlyphTest, FlagsOfAnUpStemHangFromItsTop) {
    drawNote(1, Note{19, 6, 0, 0, 0, 0}, 1);  // SOL4, stem up to y 56
    expectInk({{kX + 13, 62}, {kX + 13, 68}}, "two flags");
    expectBack({{kX + 13, 74}}, "no third flag");
}

TEST_F(NoteGlyphTest, DotsSitRightOfTheHead) {
    drawNote(1, Note{20, 2, 2, 0, 0, 0}, 1);
    expectInk({{kX + 16, 91}, {kX + 25, 91}}, "two dots at y - 4");
    drawStaff(1);
    drawNote(1, Note{20, 2, 1, 0, 0, 0}, 1);
    expectInk({{kX + 16, 91}}, "first dot");
    expectBack({{kX + 25, 91}}, "no second dot");
}

// A dot is a circle of radius 1 (the four pixels beside its centre) filled
// from its centre: five pixels in a cross. Against the same note without
// dots, the dotted one adds exactly those pixels, for notes and rests of
// every value, so a dot one pixel off or a pixel too many shows.
TEST_F(NoteGlyphTest, EveryPixelOfEachDotAndNothingBesideIt) {
    auto cross = [](double bandX, double bandY) {
        const int x = screenX(bandX);
        const int y = screenY(bandY);
        return std::vector<std::pair<int, int>>{{x, y}, {x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    };
    for (int rest : {0, -1}) {
        for (int value = 1; value <= 9; ++value) {
            for (int dots : {1, 2}) {
                SCOPED_TRACE((rest != 0 ? "rest, value " : "note, value ") + std::to_string(value) + ", dots " +
                             std::to_string(dots));
                drawStaff(1);
                drawNote(1, Note{20, static_cast<int16_t>(value), 0, 0, static_cast<int16_t>(rest), 0}, 1);
                const auto plain = frameCopy();
                drawStaff(1);
                drawNote(
                    1,
                    Note{20, static_cast<int16_t>(value), static_cast<int16_t>(dots), 0, static_cast<int16_t>(rest), 0},
                    1);
                const auto dotted = frameCopy();
                // LA4 lies at band y 95, its dots at y 91; a rest's at y 80.
                const double y = rest != 0 ? 80 : 91;
                std::vector<std::pair<int, int>> expected = cross(kX + 16, y);
                if (dots == 2) {
                    const auto second = cross(kX + 25, y);
                    expected.insert(expected.end(), second.begin(), second.end());
                }
                std::sort(expected.begin(), expected.end());
                std::vector<std::pair<int, int>> added;
                for (int sy = 0; sy < kScreenHeight; ++sy) {
                    for (int sx = 0; sx < kScreenWidth; ++sx) {
                        const std::size_t i = static_cast<std::size_t>(sy) * kScreenWidth + sx;
                        if (dotted[i] != plain[i]) {
                            EXPECT_EQ(dotted[i], kInk) << sx << "," << sy;
                            added.emplace_back(sx, sy);
                        }
                    }
                }
                std::sort(added.begin(), added.end());
                EXPECT_EQ(added, expected);
            }
        }
    }
}

TEST_F(NoteGlyphTest, AccidentalsByCode) {
    struct Case {
        int accidental;
        std::vector<Point> ink;
        std::vector<Point> back;
    };
    // LA4 at y 95: uprights of the sharp at x - 25 and x - 17, of the natural
    // at x - 25 (upper) and x - 15 (lower), of the flats at x - 25, or x - 29 and x - 18.
    const std::vector<Case> cases = {
        {0, {}, {{kX - 25, 80}, {kX - 29, 80}, {kX - 17, 105}}},
        {1, {{kX - 25, 80}, {kX - 17, 109}}, {{kX - 15, 110}}},
        {2, {{kX - 25, 80}, {kX - 15, 110}, {kX - 20, 101}, {kX - 20, 89}}, {{kX - 25, 107}, {kX - 15, 80}}},
        {3, {{kX - 25, 80}, {kX - 25, 100}}, {{kX - 15, 110}, {kX - 29, 80}}},
        {4, {{kX - 29, 80}, {kX - 18, 80}}, {{kX - 25, 80}}},
        {5, {}, {{kX - 25, 80}, {kX - 29, 80}, {kX - 17, 105}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accidental);
        drawStaff(1);
        drawNote(1, Note{20, 2, 0, static_cast<int16_t>(c.accidental), 0, 0}, 1);
        for (const Point& p : c.ink) {
            EXPECT_EQ(bandPixel(p.x, p.y), kInk) << p.x - kX << "," << p.y;
        }
        for (const Point& p : c.back) {
            EXPECT_EQ(bandPixel(p.x, p.y), kBack) << p.x - kX << "," << p.y;
        }
    }
}

TEST_F(NoteGlyphTest, RestWithValueNineHasFiveHooks) {
    drawNote(1, Note{19, 9, 0, 0, -1, 0}, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bandPixel(kX - 5 - i, 80 + 5 * i), kInk) << "hook " << i;
    }
    EXPECT_EQ(bandPixel(kX - 10, 105), kBack) << "no sixth hook";
    expectInk({{kX + 10, 80}, {kX + 5, 105}}, "stem ends");
}

TEST_F(NoteGlyphTest, RestsIgnoreStepAndAccidentalButShowDotsAtHeightEighty) {
    drawNote(1, Note{19, 5, 2, 1, -1, 0}, 1);
    const auto rest = frameCopy();
    drawStaff(1);
    drawNote(5, Note{1, 5, 2, 0, -1, 0}, 1);
    EXPECT_EQ(frameCopy(), rest);
    expectInk({{kX + 16, 80}, {kX + 25, 80}}, "dots");
}

TEST_F(NoteGlyphTest, RestShapesByValue) {
    struct Case {
        int value;
        std::vector<Point> ink;
        std::vector<Point> back;
    };
    const std::vector<Case> cases = {
        {1, {{kX, 74}, {kX - 6, 72}, {kX + 6, 76}}, {{kX, 84}}},
        {2, {{kX, 74}}, {{kX, 84}}},
        {3, {{kX, 84}, {kX - 6, 82}, {kX + 6, 86}}, {{kX, 74}}},
        {4, {{kX - 2, 69}, {kX + 3, 74}, {kX, 91}, {kX + 10, 101}, {kX, 104}}, {{kX, 74}, {kX - 5, 84}}},
        {10, {}, {{kX, 74}, {kX, 84}, {kX + 5, 105}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        drawStaff(1);
        drawNote(1, Note{19, static_cast<int16_t>(c.value), 0, 0, -1, 0}, 1);
        for (const Point& p : c.ink) {
            EXPECT_EQ(bandPixel(p.x, p.y), kInk) << p.x - kX << "," << p.y;
        }
        for (const Point& p : c.back) {
            EXPECT_EQ(bandPixel(p.x, p.y), kBack) << p.x - kX << "," << p.y;
        }
    }
}

TEST_F(NoteGlyphTest, ValueZeroDrawsNothingAndColumnsStepBySixty) {
    const auto empty = frameCopy();
    drawNote(1, Note{19, 0, 2, 1, 0, 0}, 3);
    drawNote(1, Note{19, 0, 0, 0, -1, 0}, 4);
    EXPECT_EQ(frameCopy(), empty);
    for (int column = 1; column <= 8; ++column) {
        drawNote(1, Note{20, 4, 0, 0, 0, 0}, column);
        EXPECT_EQ(bandPixel(60 * column + 120, 95), kInk) << column;
        EXPECT_EQ(bandPixel(60 * column + 150, 95), kBack) << column;
    }
}

}  // namespace

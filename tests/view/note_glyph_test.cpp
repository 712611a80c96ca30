#include "view/note_glyph.h"

#include <initializer_list>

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

TEST_F(NoteGlyphTest, StemSideAndLedgerLinesByPosition) {
    struct Case {
        int step;  // on clef 1, position 33 - step
        bool stemUp;
        std::vector<int> lineYs;  // lines drawn from x - 15 to x + 15
        std::vector<int> noLineYs;
    };
    const std::vector<Case> cases = {
        {21, false, {87}, {79, 95}},         // position 12, the middle line: stem down
        {20, true, {}, {95, 87, 103}},       // position 13, a space: no line across the head
        {15, true, {135}, {119, 151}},       // position 18, DO4 on its ledger line
        {14, true, {135}, {119, 143, 151}},  // position 19, hanging below it
        {28, false, {39}, {31, 23, 55}},     // position 5
        {29, false, {39, 23}, {31, 7}},      // position 4
        {26, false, {}, {47, 39, 55}},       // position 7, just above the staff
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        drawStaff(1);
        fillRect(kX - 20, 0, kX + 20, 180, kBack);  // a cleared column shows only what the note draws
        drawNote(1, Note{static_cast<int16_t>(c.step), 3, 0, 0, 0, 0}, 1);
        const int y = 8 * (33 - c.step) - 9;
        if (y - 30 >= 0) {
            EXPECT_EQ(bandPixel(kX + 7, y - 30), c.stemUp ? kInk : kBack) << "stem up";
        }
        EXPECT_EQ(bandPixel(kX - 7, y + 30), c.stemUp ? kBack : kInk) << "stem down";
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

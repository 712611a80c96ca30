// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/staff.h"

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "view/glyph_primitives.h"
#include "view/staff_band.h"

namespace {
// Arc angles, kept at the single precision they were designed in.
constexpr double kAngle0 = 0.0;
constexpr double kAngle126 = static_cast<double>(2.1991148f);
constexpr double kAngle144 = static_cast<double>(2.5132742f);
constexpr double kAngle180 = static_cast<double>(3.1415927f);
constexpr double kAngle202 = static_cast<double>(3.5342917f);
constexpr double kAngle234 = static_cast<double>(4.0840702f);

constexpr int kBottomLinePosition = 16;
constexpr int kTopLinePosition = 8;

void drawGClef(int ink) {
    drawArc(50, 101, 13, ink, kAngle0, kAngle202);  // inner curl
    drawArc(46, 101, 17, ink, kAngle144, kAngle0);  // outer loop, under the centre
    // Up to the head at (49, 40), down the stem to (45, 128), into the hook.
    drawPolyline(33, 90, {{20, -30}, {0, -18}, {-2, -2}, {-2, 0}, {-4, 4}, {0, 84}, {-4, 4}, {-4, 0}, {-3, -3}}, ink);
    drawDot(70, 96);
    drawDot(70, 110);
}

// k places the clef: its reference line lies at y = 8k - 1.
void drawFClef(int k, int ink) {
    const double c = 8.0 * k;
    drawArc(46, c - 2, 14, ink, kAngle0, kAngle180);
    drawPolyline(60, c - 2, {{-2, 8}, {-4, 8}, {-8, 8}, {-10, 8}, {-10, 6}}, ink);
    drawDot(70, c - 8);
    drawDot(70, c + 6);
}

void drawCClef(int k, int ink) {
    const double c = 8.0 * k;
    drawArc(46, c - 2, 14, ink, kAngle234, kAngle126);   // upper bow, open to the left
    drawArc(46, c + 32, 14, ink, kAngle234, kAngle126);  // lower bow
    drawPolyline(38, c + 9, {{-6, 6}, {6, 6}}, ink);     // wedge pointing at the reference line
    drawLineFrom(32, c - 16, 0, 62, ink);
    drawDot(70, c + 8);
    drawDot(70, c + 22);
}
}  // namespace

void drawStaff(int clef) {
    setStaffBand(true);
    for (int position = kTopLinePosition; position <= kBottomLinePosition; position += 2) {
        const double y = staffPositionY(position);
        drawLine(10, y, 630, y, editor.inkColour);
    }
    drawClef(clef);
}

void drawClef(int clef) {
    const int ink = editor.inkColour;
    switch (clef) {
        case 1:
        case 2:
            drawGClef(ink);
            break;
        case 3:
            drawFClef(9, ink);
            break;
        case 4:
            drawFClef(11, ink);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            drawCClef(2 * clef - 3, ink);
            break;
        default:
            break;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/glyph_primitives.h"

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "view/staff_band.h"

// Builds shapes from relative strokes. The first step is drawn from a fixed start, which places
// the pen; later steps go on from there, so an empty list draws nothing.
void drawPolyline(double x, double y, std::initializer_list<LineStep> steps, int colour) {
    bool first = true;
    for (const LineStep& step : steps) {
        if (first) {
            drawLine(x, y, x + step.dx, y + step.dy, colour);
            first = false;
        } else {
            drawLineBy(step.dx, step.dy, colour);
        }
    }
}

void drawLineFrom(double x, double y, double dx, double dy, int colour) {
    drawLine(x, y, x + dx, y + dy, colour);
}

void fillInkInBand(double x, double y) {
    if (farOutsideBand(y) || x < -2.0 || x > kBandWidth + 2.0) {
        return;
    }
    floodFill(x, y, editor.inkColour, editor.inkColour);
}

void drawDot(double x, double y) {
    // The circle comes first, as its ink is the border that stops the fill.
    drawArc(x, y, 1.0, editor.inkColour);
    fillInkInBand(x, y);
}

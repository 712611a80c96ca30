// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/cursor_marks.h"

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "view/glyph_primitives.h"
#include "view/staff_band.h"

namespace {
constexpr int kStripColour = 0;
constexpr double kStripHeight = 7.0;
}  // namespace

void drawCursorMarks(int columnIndex) {
    // Over column k + 1: the marks span m to m + 10 around its note x.
    const double m = 60.0 * columnIndex + 175.0;
    const int right = editor.screenWidth - 3;
    const int mark = editor.markColour;

    setWorldWindow(0.0, 0.0, editor.screenWidth - 1, kStripHeight);
    // Clearing each strip also removes the mark of the previous column.
    setViewport(1, 1, right, 8, kStripColour);
    drawPolyline(m, 0, {{5, 5}, {5, -5}}, mark);
    floodFill(m + 5, 0, mark, mark);

    setViewport(1, 192, right, 199, kStripColour);
    drawPolyline(m, 7, {{5, -5}, {5, 5}}, mark);
    floodFill(m + 5, 5, mark, mark);

    setStaffBand(false);
}

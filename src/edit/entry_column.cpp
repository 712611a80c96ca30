// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/entry_column.h"

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "view/note_glyph.h"
#include "view/staff_band.h"
#include "view/status_line.h"

namespace {
// Shows the note being composed in a framed column of the staff. The column is cleared and ruled
// in its own viewport, then the viewport is widened to the whole band before the note and status
// line are drawn.
constexpr int kBandFrameColour = 15;
constexpr double kColumnWidth = 59.0;
}  // namespace

void drawEntryColumn(int clef, const Note& note, int column) {
    // Columns are 60 pixels apart: column 1 covers x 151 to 207, column 8 covers 571 to 627.
    const int left = 60 * column + 91;
    const int right = 60 * column + 147;
    const int top = editor.staffTop;
    const int bottom = editor.staffTop + editor.staffHeight;

    setWorldWindow(0.0, 0.0, kColumnWidth, editor.staffHeight);
    setViewport(left, top, right, bottom, editor.staffBackColour, editor.markColour);
    for (int position = 8; position <= 16; position += 2) {
        const double y = staffPositionY(position);
        drawLine(0.0, y, 60.0, y, editor.inkColour);
    }

    // The band again, unfilled: its white frame goes back over the green
    // frame's top and bottom edges.
    setWorldWindow(0.0, 0.0, editor.screenWidth - 1, editor.staffHeight);
    setViewport(1, top, editor.screenWidth - 3, bottom, kNoColour, kBandFrameColour);

    // Drawn after the column is filled, which would otherwise wipe the note out.
    drawNote(clef, note, column);
    drawStatusLine(note);
}

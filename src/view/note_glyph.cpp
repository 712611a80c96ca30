// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/note_glyph.h"

#include <algorithm>

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "view/clef_table.h"
#include "view/glyph_primitives.h"
#include "view/staff_band.h"

namespace {
// Turns a note's fields into strokes and fills around a column centre, and needs the staff band's
// coordinates in force. The clef base minus the step gives a staff position, which gives the band
// y; larger positions lie lower. Head, stem, flags, dots, ledger lines and accidental are all
// placed relative to that point, while rests sit at fixed heights. Everything is drawn over what
// is there, so clearing is left to the caller.
constexpr double kHeadRadius = 7.0;
constexpr double kStemLength = 47.0;
constexpr double kFlagLength = 12.0;
constexpr double kFlagSpacing = 6.0;
// Position 12 lies at y = 8 * 12 - 9 = 87.
constexpr int kMiddleLine = 12;
constexpr int kFirstLedgerBelow = 18;
constexpr int kFirstLedgerAbove = 6;

// The stem runs 28 down from (x, y); the bowl goes out to x + 9 and returns to the stem at y + 14.
void drawFlat(double x, double y, int ink) {
    drawPolyline(x, y, {{0, 28}, {9, -9}, {0, -5}, {-9, 0}}, ink);
}

void drawAccidental(int accidental, double x, double y, int ink) {
    switch (accidental) {
        case 1:  // sharp: two uprights, two slanting bars each two pixels thick
            drawLineFrom(x - 25, y - 18, 0, 37, ink);
            drawLineFrom(x - 17, y - 21, 0, 37, ink);
            for (const double barY : {y - 5, y - 4, y + 7, y + 8}) {
                drawLineFrom(x - 28, barY, 14, -3, ink);
            }
            break;
        case 2:  // natural
            // Each stroke is an upright with one bar, and the second mirrors the first: the
            // uprights stand at x - 25 and x - 15, the bars at y + 6 and y - 6.
            drawPolyline(x - 25, y - 18, {{0, 24}, {10, 0}}, ink);
            drawPolyline(x - 25, y - 6, {{10, 0}, {0, 24}}, ink);
            break;
        case 3:
            drawFlat(x - 25, y - 20, ink);
            break;
        case 4:
            // The flats start 11 apart and are 9 wide, which leaves a gap of 2 between them.
            drawFlat(x - 29, y - 20, ink);
            drawFlat(x - 18, y - 20, ink);
            break;
        default:
            break;
    }
}

void drawFlags(int value, bool stemUp, double x, double y, int ink) {
    // A damaged value asks for up to 32763 flags; those off the band are clipped anyway.
    for (int i = 0; i <= value - 5; ++i) {
        const double shift = kFlagSpacing * i;
        // Flags start at the stem's tip and step 6 towards the head. With the stem up and y = 119,
        // value 7 gives starts at 72, 78 and 84.
        const double startY = stemUp ? y - kStemLength + shift : y + kStemLength - shift;
        const double endY = stemUp ? startY + kFlagLength : startY - kFlagLength;
        // Skips rather than stops, since flags that begin off the band may step into it.
        if (std::max(startY, endY) < -2.0 || std::min(startY, endY) > kBandHeight + 2.0) {
            continue;
        }
        if (stemUp) {
            drawLineFrom(x + kHeadRadius, startY, kFlagLength, kFlagLength, ink);
        } else {
            drawLineFrom(x - kHeadRadius, startY, kFlagLength, -kFlagLength, ink);
        }
    }
}

void drawLedgerLine(double x, double y, int ink) {
    drawLineFrom(x - 15, y, 30, 0, ink);
}

void drawLedgerLines(int position, double x, double y, int ink) {
    // The loops stop once their lines leave the band: the rest would be clipped.
    if (position >= kFirstLedgerBelow) {
        // Steps of two rule lines only: position 21 gets lines at 18 and 20, y 135 and 151, and
        // hangs below the last.
        for (int i = kFirstLedgerBelow; i <= position; i += 2) {
            const int lineY = staffPositionY(i);
            if (lineY > kBandHeight + 2.0) {
                break;
            }
            drawLedgerLine(x, lineY, ink);
        }
    } else if (position <= kFirstLedgerAbove) {
        // The same upwards: position 3 gets lines at 6 and 4, y 39 and 23.
        for (int i = kFirstLedgerAbove; i >= position; i -= 2) {
            const int lineY = staffPositionY(i);
            if (lineY < -2.0) {
                break;
            }
            drawLedgerLine(x, lineY, ink);
        }
    } else if (position % 2 == 0) {
        // On a staff line: redraw its stretch across the head, which a cleared
        // column may have cut.
        drawLedgerLine(x, y, ink);
    }
}

void drawNoteGlyph(int clef, const Note& note, double x, int ink) {
    // With clef 1 (base 33), step 21 gives position 12, the middle line.
    const int position = clefBase(clef) - note.step;
    const double y = staffPositionY(position);
    drawArc(x, y, kHeadRadius, ink);
    // Values below 4 keep an open head. The circle must already be drawn, as its ink bounds the
    // fill.
    if (note.value >= 4) {
        // A staff line through the centre splits the head in two halves.
        fillInkInBand(x, y + 3);
        fillInkInBand(x, y - 3);
    }
    if (note.value == 1) {
        drawLineFrom(x - 8, y - 7, 0, 14, ink);
        drawLineFrom(x + 8, y - 7, 0, 14, ink);
    }
    // A note on the middle line itself takes its stem down.
    const bool stemUp = position > kMiddleLine;
    if (note.value >= 3) {
        if (stemUp) {
            drawLineFrom(x + kHeadRadius, y, 0, -kStemLength, ink);
        } else {
            drawLineFrom(x - kHeadRadius, y, 0, kStemLength, ink);
        }
    }
    if (note.value >= 5) {
        drawFlags(note.value, stemUp, x, y, ink);
    }
    if (note.dots != 0) {
        // Raised by 4 so that the dot of a note on a line clears that line.
        drawDot(x + 16, y - 4);
    }
    if (note.dots == 2) {
        drawDot(x + 25, y - 4);
    }
    drawLedgerLines(position, x, y, ink);
    drawAccidental(note.accidental, x, y, ink);
}

void drawRestGlyph(const Note& note, double x, int ink) {
    switch (note.value) {
        case 1:
        case 2:  // hangs from line 4
            fillRect(x - 7, 72, x + 7, 76, ink);
            break;
        case 3:  // stands on line 3
            fillRect(x - 7, 82, x + 7, 86, ink);
            break;
        case 4:
            drawPolyline(x - 7, 64, {{10, 10}, {-3, 17}, {10, 10}, {-7, -5}, {-3, 2}, {0, 10}, {5, 5}}, ink);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            drawLineFrom(x + 10, 80, -5, 25, ink);
            // The stem moves 1 left for each 5 down, and the hooks shift alike so that their ends
            // meet it: hook 2 ends at (x + 8, 90).
            for (int i = 0; i <= note.value - 5; ++i) {
                const double hookX = x - 5 - i;
                const double hookY = 80.0 + 5 * i;
                drawDot(hookX, hookY);
                drawPolyline(hookX, hookY, {{8, 2}, {7, -2}}, ink);  // ends on the stem
            }
            break;
        default:
            break;
    }
    if (note.dots != 0) {
        drawDot(x + 16, 80);
    }
    if (note.dots == 2) {
        drawDot(x + 25, 80);
    }
}
}  // namespace

void drawNote(int clef, const Note& note, int column) {
    if (note.value == 0) {
        return;
    }
    const double x = columnCentreX(column);
    if (note.rest != 0) {
        drawRestGlyph(note, x, editor.inkColour);
    } else {
        drawNoteGlyph(clef, note, x, editor.inkColour);
    }
}

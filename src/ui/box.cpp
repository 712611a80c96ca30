// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/box.h"

#include <algorithm>
#include <string>

#include "platform/raster_surface.h"
#include "ui/text_output.h"

namespace {
// Code page 437 single-line frame characters.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';

// The ends are added whatever the width, so a width below 2 still gives two characters. Width 5
// gives the two ends around three middles.
std::string frameLine(char leftEnd, char middle, char rightEnd, int width) {
    std::string line(1, leftEnd);
    line.append(static_cast<size_t>(std::max(width - 2, 0)), middle);
    line.push_back(rightEnd);
    return line;
}
}  // namespace

void drawBox(int column, int row, int width, int height) {
    moveTextCursor(row, column);
    printColoured(frameLine(kTopLeft, kHorizontal, kTopRight, width));
    int i = 1;
    // Blanks between the sides overwrite what stood there. Height 5 draws three such rows, height
    // 2 or less none. Each row sets the cursor itself, so nothing depends on where printColoured
    // leaves it.
    for (; i <= height - 2; ++i) {
        moveTextCursor(row + i, column);
        printColoured(frameLine(kVertical, ' ', kVertical, width));
    }
    // A box lower than two rows still gets its bottom edge below the top.
    const int bottom = height < 2 ? 1 : height - 1;
    moveTextCursor(row + bottom, column);
    printColoured(frameLine(kBottomLeft, kHorizontal, kBottomRight, width));
}

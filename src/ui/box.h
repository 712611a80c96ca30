// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Framed text boxes for menus and dialogs, drawn in the current colour pair.

// A single-line frame covering columns column .. column + width - 1 and rows
// row .. row + height - 1, its inside filled with blanks.
void drawBox(int column, int row, int width, int height);

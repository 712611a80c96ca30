// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two triangles above and below the staff band that point at the
// cursor's column.

// Clears both strips and draws the marks at column index 0..7, then puts the
// band coordinates and band viewport back in force.
void drawCursorMarks(int columnIndex);

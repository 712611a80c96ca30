// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The staff band: five lines and the clef at their left end.

// Clears the band, rules the five lines and draws the clef. Leaves the band
// viewport and band coordinates in force for the notes drawn after it.
void drawStaff(int clef);

// Draws the clef symbol only; a number outside 1..8 draws nothing.
void drawClef(int clef);

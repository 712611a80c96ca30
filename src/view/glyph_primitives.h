// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small drawing steps that clefs, notes and marks are built from.

#include <initializer_list>

struct LineStep {
    double dx;
    double dy;
};

// A line from (x, y) by the first step, then each further step from where the
// previous one ended.
void drawPolyline(double x, double y, std::initializer_list<LineStep> steps, int colour);

// A line from (x, y) by (dx, dy).
void drawLineFrom(double x, double y, double dx, double dy, int colour);

// A dot of the staff band: a circle of radius 1 filled in the ink colour.
void drawDot(double x, double y);

// A flood fill in the ink colour, bounded by the ink colour, inside the staff
// band; a seed far outside the band fills nothing and is skipped.
void fillInkInBand(double x, double y);

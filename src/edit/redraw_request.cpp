// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/edit_loop.h"

// Kept apart from the loop itself: the score model asks for a full redraw
// through markColumn, and a program that only draws pages needs these two
// variables without the edit loop and everything it calls.
int16_t markColumn = -1;
bool redrawWanted = true;

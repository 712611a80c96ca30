// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editing screen: one page of eight notes, the cursor, the commands.

#include <cstdint>

extern int16_t markColumn;  // column of the cursor marks, -1: redraw the page
extern bool redrawWanted;

// Runs until Esc.
void editLoop();
void redrawView();

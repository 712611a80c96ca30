// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help line on text row 27: the keys of the current mode.

#include <string>

inline constexpr int kHelpRow = 27;

// The whole 80-character row for help line 1 (edit loop) or 2 (note entry),
// the text starting at column 2; empty for any other number.
std::string helpLineText(int number);

// Writes that row in light grey on brown; any other number writes nothing.
void drawHelpLine(int number);

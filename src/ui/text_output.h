// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Coloured text on the graphics screen: a current colour pair and a writer
// that paints the cells in the background colour, then the letters over them.

#include <cstdint>
#include <string>

extern int16_t textForeground;
extern int16_t textBackground;

void setColours(int foreground, int background);
void printColoured(const std::string& text);

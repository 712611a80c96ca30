// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text a person reads on the screen, for the page's screen reader: each
// 8x16 cell of the 80x30 grid read back from the frame as the character of
// the console font it shows, whatever its colours (a glyph's pixels are
// those that differ from the cell's top left, which no glyph covers). A cell
// that shows no glyph (a staff, a note) or a frame's line reads as a
// space.

#include <array>
#include <string>

#include "platform/raster_surface.h"

// The rows as UTF-8, without the spaces at their ends.
std::array<std::string, kTextRows> screenTextLines();
